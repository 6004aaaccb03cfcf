// The reference side of the save interop tests: Mono's BinaryFormatter writes
// save files as the game would, reads the files our save system writes, and
// prints every graph in the canonical text the C++ tests print too.
//
//   SaveInterop.exe write DIR     writes STATIC_CONTAINER.save, package.save and
//                                 legacy.save to DIR; prints "<file> <text>" for each
//   SaveInterop.exe shapes DIR    writes shapes.save (lists, enum arrays,
//                                 dictionaries, dates, time spans, decimals,
//                                 a grid, inherited fields) and shapes_future.save
//                                 (the same and an entry of a type C++ lacks)
//   SaveInterop.exe read FILE...  prints "<file name> <text>" for every file it reads,
//                                 or "<file name> ERROR <type>: <message>"
//
// Canonical text: null; "<core type>:<value>" for primitives (floats as "#" and
// their bits in hexadecimal); strings quoted with \" \\ and \uXXXX escapes
// (UTF-16 units) for anything outside printable ASCII; "<type>::<value>" for
// enums; "<element type>[items]" for arrays; "List<element type>[items]" for
// lists (their items only, not capacity); "<type>{member=value,...}" for
// records, members sorted by name, base-class fields named "<Base>+<field>".
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using Engine;
using Tarnwick.Saving.Tests;
using Entry = Tarnwick.Saving.Runtime.AdaptableSave.Entry;

namespace SaveInterop
{
    class Vector3Surrogate : ISerializationSurrogate
    {
        public void GetObjectData(object obj, SerializationInfo info, StreamingContext context)
        {
            var v = (Vector3)obj;
            info.AddValue("x", v.x);
            info.AddValue("y", v.y);
            info.AddValue("z", v.z);
        }

        public object SetObjectData(object obj, SerializationInfo info, StreamingContext context, ISurrogateSelector selector)
        {
            return new Vector3(info.GetSingle("x"), info.GetSingle("y"), info.GetSingle("z"));
        }
    }

    class Vector3IntSurrogate : ISerializationSurrogate
    {
        public void GetObjectData(object obj, SerializationInfo info, StreamingContext context)
        {
            var v = (Vector3Int)obj;
            info.AddValue("x", v.x);
            info.AddValue("y", v.y);
            info.AddValue("z", v.z);
        }

        public object SetObjectData(object obj, SerializationInfo info, StreamingContext context, ISurrogateSelector selector)
        {
            return new Vector3Int(info.GetInt32("x"), info.GetInt32("y"), info.GetInt32("z"));
        }
    }

    class QuaternionSurrogate : ISerializationSurrogate
    {
        public void GetObjectData(object obj, SerializationInfo info, StreamingContext context)
        {
            var q = (Quaternion)obj;
            info.AddValue("x", q.x);
            info.AddValue("y", q.y);
            info.AddValue("z", q.z);
            info.AddValue("w", q.w);
        }

        public object SetObjectData(object obj, SerializationInfo info, StreamingContext context, ISurrogateSelector selector)
        {
            return new Quaternion(info.GetSingle("x"), info.GetSingle("y"), info.GetSingle("z"), info.GetSingle("w"));
        }
    }

    static class Program
    {
        static BinaryFormatter Formatter()
        {
            var selector = new SurrogateSelector();
            var all = new StreamingContext(StreamingContextStates.All);
            selector.AddSurrogate(typeof(Vector3), all, new Vector3Surrogate());
            selector.AddSurrogate(typeof(Vector3Int), all, new Vector3IntSurrogate());
            selector.AddSurrogate(typeof(Quaternion), all, new QuaternionSurrogate());
            return new BinaryFormatter { SurrogateSelector = selector };
        }

        static Entry E(string key, object value) { return new Entry(key, value); }

        static Dictionary<string, object> Files()
        {
            var progress = new Progress
            {
                level = 3,
                name = "Tarn",
                scores = new[] { 1f, 2.5f },
                position = new Vector3(4f, 5f, -6f),
                difficulty = Difficulty.Hard,
                cell = new Cell { x = 7, tag = "t" },
            };
            progress.Hidden = 9;
            var shared = new[] { 10, 20 };
            var files = new Dictionary<string, object>();
            files["STATIC_CONTAINER.save"] = new[]
            {
                E("int", 42), E("float", 1.5f), E("bool", true), E("string", "h\u00e9llo \u20ac \U0001D11E"),
                E("long", 1L << 40), E("double", -2.25), E("byte", (byte)200), E("null", null),
                E("ints", new[] { 1, -2, 3 }), E("floats", new[] { 0.5f, -1f }),
                E("strings", new[] { "a", null, "c" }), E("objects", new object[] { 1, "x", null, 2.5 }),
                E("nested", new[] { E("inner", 7), E("deeper", new[] { E("x", "y") }) }),
                E("position", new Vector3(1.5f, -2f, 0f)), E("cell", new Vector3Int(1, -2, 3)),
                E("rotation", new Quaternion(0f, 0f, 0.70710677f, 0.70710677f)),
                E("difficulty", Difficulty.Hard), E("progress", progress), E("cellBoxed", new Cell { x = 2, tag = "boxed" }),
                E("shared_a", shared), E("shared_b", shared),
            };
            files["package.save"] = new[]
            {
                E("sub_a", new[] { E("coins", 5) }),
                E("sub_b", new[] { E("name", "x"), E("flags", new[] { true, false }) }),
            };
            files["legacy.save"] = new[] { E("record", new OldSave.OldRecord { coins = 250, title = "old" }) };
            return files;
        }

        static Entry[] Shapes(bool future)
        {
            var derived = new NamedDerived { own = "d" };
            derived.Set(10, 20, 30);
            var list = new List<int> { 1, 2, 3, 4, 5 };
            list.RemoveAt(0);
            var ring = new RingNode { label = "r0", next = new RingNode { label = "r1" } };
            ring.next.next = ring;
            var entries = new List<Entry>
            {
                E("list_ints", list), E("list_strings", new List<string> { "a", null }),
                E("list_cells", new List<Cell> { new Cell { x = 1, tag = "a" } }),
                E("list_enums", new List<Difficulty> { Difficulty.Hard, Difficulty.Easy }),
                E("list_objects", new List<object> { 1, "x", null }), E("list_empty", new List<float>()),
                E("enums", new[] { Difficulty.Hard, (Difficulty)5 }),
                E("dict", new Dictionary<string, int> { { "a", 1 }, { "b", 2 } }),
                E("dict_cells", new Dictionary<int, Cell> { { 7, new Cell { x = 2, tag = "c" } } }),
                E("dict_empty", new Dictionary<string, object>()),
                E("utc", new DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind.Utc)),
                E("local", new DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind.Local)),
                E("unspecified", new DateTime(2020, 1, 2, 3, 4, 5)),
                E("span", TimeSpan.FromSeconds(-1.5)), E("money", 1.50m), E("big", decimal.MinValue),
                E("dates", new[] { new DateTime(1, DateTimeKind.Utc), DateTime.MaxValue }),
                E("grid", new int[,] { { 1, 2, 3 }, { 4, 5, 6 } }), E("named", derived),
                E("base", new NamedBase()), E("ring", ring), E("self", new RingNode { label = "alone" }),
            };
            if (future) entries.Add(E("future", new FutureRecord()));
            return entries.ToArray();
        }

        static string Text(string s)
        {
            var b = new StringBuilder("\"");
            foreach (char c in s)
            {
                if (c == '"' || c == '\\') b.Append('\\').Append(c);
                else if (c >= 0x20 && c < 0x7F) b.Append(c);
                else b.Append("\\u").Append(((int)c).ToString("x4"));
            }
            return b.Append('"').ToString();
        }

        class ByIdentity : IEqualityComparer<object>
        {
            public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
            public int GetHashCode(object o) { return System.Runtime.CompilerServices.RuntimeHelpers.GetHashCode(o); }
        }

        // The objects being printed: one met again is a cycle, printed "@cycle".
        static readonly HashSet<object> printing = new HashSet<object>(new ByIdentity());

        static string Canonical(object o)
        {
            if (o == null) return "null";
            Type t = o.GetType();
            if (!t.IsValueType && !(o is string))
            {
                if (!printing.Add(o)) return "@cycle";
                try { return Print(o, t); } finally { printing.Remove(o); }
            }
            return Print(o, t);
        }

        static string Print(object o, Type t)
        {
            if (o is bool) return "System.Boolean:" + ((bool)o ? "True" : "False");
            if (o is float) return "System.Single:#" + BitConverter.ToUInt32(BitConverter.GetBytes((float)o), 0).ToString("x8");
            if (o is double) return "System.Double:#" + BitConverter.ToUInt64(BitConverter.GetBytes((double)o), 0).ToString("x16");
            if (o is char) return "System.Char:" + ((int)(char)o).ToString(CultureInfo.InvariantCulture);
            if (t.IsPrimitive) return t.FullName + ":" + Convert.ToString(o, CultureInfo.InvariantCulture);
            if (o is string) return Text((string)o);
            if (t.IsEnum) return t.FullName + "::" + Convert.ToInt64(o).ToString(CultureInfo.InvariantCulture);
            if (t.IsGenericType && t.GetGenericTypeDefinition() == typeof(List<>))
            {
                var items = new List<string>();
                foreach (object item in (System.Collections.IEnumerable)o) items.Add(Canonical(item));
                return "List<" + t.GetGenericArguments()[0].FullName + ">[" + string.Join(",", items) + "]";
            }
            var array = o as Array;
            if (array != null)
            {
                var items = new List<string>();
                foreach (object item in array) items.Add(Canonical(item));
                return t.GetElementType().FullName + "[" + string.Join(",", items) + "]";
            }
            var members = new List<KeyValuePair<string, string>>();
            for (Type k = t; k != null && k != typeof(object) && k != typeof(ValueType); k = k.BaseType)
            {
                var flags = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly;
                foreach (FieldInfo field in k.GetFields(flags))
                {
                    string name = k == t ? field.Name : k.Name + "+" + field.Name;
                    members.Add(new KeyValuePair<string, string>(name, Canonical(field.GetValue(o))));
                }
            }
            members.Sort((a, b) => string.CompareOrdinal(a.Key, b.Key));
            var parts = new List<string>();
            foreach (var member in members) parts.Add(member.Key + "=" + member.Value);
            return t.FullName + "{" + string.Join(",", parts) + "}";
        }

        static int Main(string[] args)
        {
            var formatter = Formatter();
            if (args.Length == 2 && args[0] == "write")
            {
                foreach (var file in Files())
                {
                    using (var stream = File.Create(Path.Combine(args[1], file.Key))) formatter.Serialize(stream, file.Value);
                    Console.WriteLine(file.Key + " " + Canonical(file.Value));
                }
                return 0;
            }
            if (args.Length == 2 && args[0] == "shapes")
            {
                foreach (bool future in new[] { false, true })
                {
                    string name = future ? "shapes_future.save" : "shapes.save";
                    object graph = Shapes(future);
                    using (var stream = File.Create(Path.Combine(args[1], name))) formatter.Serialize(stream, graph);
                    Console.WriteLine(name + " " + Canonical(graph));
                }
                return 0;
            }
            if (args.Length >= 1 && args[0] == "read")
            {
                for (int i = 1; i < args.Length; ++i)
                {
                    string name = Path.GetFileName(args[i]);
                    try
                    {
                        using (var stream = File.OpenRead(args[i])) Console.WriteLine(name + " " + Canonical(formatter.Deserialize(stream)));
                    }
                    catch (Exception e)
                    {
                        Console.WriteLine(name + " ERROR " + e.GetType().Name + ": " + e.Message.Replace('\n', ' '));
                    }
                }
                return 0;
            }
            Console.Error.WriteLine("usage: SaveInterop.exe write DIR | read FILE...");
            return 2;
        }
    }
}
