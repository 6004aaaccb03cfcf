// The reference side of the NRBF interop tests: Mono's BinaryFormatter writes
// and reads the test graphs, and every graph is printed in one canonical text
// that the C++ tests print too.
//
//   NrbfInterop.exe write DIR     writes every case to DIR/<case>.nrbf
//   NrbfInterop.exe dump          prints "<case> <text>" for every case as built here
//   NrbfInterop.exe read FILE...  prints "<name> <text>" for every file it reads back,
//                                 or "<name> ERROR <type>: <message>"
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using Engine;
using Game;
using Tarnwick.MVVM.Runtime;
using Tarnwick.Saving.Runtime;
using Entry = Tarnwick.Saving.Runtime.AdaptableSave.Entry;
using MemberSave = Tarnwick.MVVM.Runtime.DataModel.MemberSave;

namespace NrbfInterop
{
    // A record with struct fields, so that surrogate-written structs appear inline.
    [Serializable]
    public class Pose
    {
        public Vector3 position;
        public Quaternion rotation;
        public Vector3Int cell;
        public string name;
    }

    // Structs in a struct array: inline records, metadata reused by ClassWithId.
    [Serializable]
    public struct SEntry
    {
        public string key;
        public object value;
    }

    [Serializable]
    public struct Holder
    {
        public SEntry inner;
    }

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

    static class Cases
    {
        public static readonly string[] Names =
        {
            "entries", "member_saves", "vectors", "primitives", "shapes", "cycle", "pose", "structs", "legacy",
            "legacy_bound",
        };

        static Entry E(string key, object value) { return new Entry(key, value); }

        static float FloatBits(uint bits) { return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0); }

        public static object Build(string name)
        {
            switch (name)
            {
                case "entries":
                {
                    var shared = new Entry("shared", 5);
                    return new Entry[]
                    {
                        E("int", 42), E("int_min", int.MinValue), E("float", 1.5f), E("float_neg_zero", -0.0f),
                        E("float_nan", FloatBits(0xFFC00001u)), E("double", -2.25), E("bool", true),
                        E("bool_false", false), E("string", "text"), E("unicode", "h\u00E9llo \u20AC \U0001D11E"),
                        E("empty", ""), E("long", 1L << 40), E("floats", new float[] { 0.5f, -1f, 3.25f }),
                        E("ints", new int[] { 1, -2, 3 }), E("strings", new string[] { "a", null, "c" }),
                        E("nested", new Entry("inner", 7)),
                        E("package", new Entry[] { E("inner_int", -7), E("inner_text", "deep") }),
                        E("shared_a", shared), E("shared_b", shared), E("null", null),
                    };
                }
                case "member_saves":
                    return new Entry[]
                    {
                        E("6f1c2a3b-4d5e-4f60-8172-93a4b5c6d7e8", new MemberSave[]
                        {
                            new MemberSave("0b1c2d3e-0001-4000-8000-000000000001", 120),
                            new MemberSave("0b1c2d3e-0002-4000-8000-000000000002", "Tarn"),
                            new MemberSave("0b1c2d3e-0003-4000-8000-000000000003", new int[] { 3, 1, 2 }),
                            new MemberSave("0b1c2d3e-0004-4000-8000-000000000004", null),
                            new MemberSave("0b1c2d3e-0005-4000-8000-000000000005", 0.75f),
                        }),
                        E("a0b1c2d3-e4f5-4a6b-8c7d-8e9fa0b1c2d3", new MemberSave[0]),
                    };
                case "vectors":
                {
                    object shared = new Vector3(4f, 5f, 6f);
                    return new Entry[]
                    {
                        E("position", new Vector3(1.5f, -2f, 0f)), E("cell", new Vector3Int(1, -2, 3)),
                        E("rotation", new Quaternion(0f, 0f, 0.70710677f, 0.70710677f)),
                        E("shared_a", shared), E("shared_b", shared),
                    };
                }
                case "primitives":
                    return new Entry[]
                    {
                        E("byte", (byte)200), E("sbyte", (sbyte)-100), E("short", (short)-30000),
                        E("ushort", (ushort)60000), E("uint", 4000000000u), E("ulong", 18000000000000000000ul),
                        E("char", 'A'), E("char_e", '\u00E9'), E("char_euro", '\u20AC'), E("decimal", -12.345m),
                        E("decimal_max", 79228162514264337593543950335m),
                        E("datetime_utc", new DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind.Utc)),
                        E("datetime", new DateTime(1, DateTimeKind.Unspecified)),
                        E("timespan", TimeSpan.FromSeconds(1.5)), E("double_tiny", double.Epsilon),
                        E("long_min", long.MinValue),
                    };
                case "shapes":
                {
                    var objects = new object[310];
                    objects[0] = 1;
                    objects[4] = "x";
                    objects[309] = 2.5;
                    string twice = "twice";
                    return new Entry[]
                    {
                        E("objects", objects), E("grid", new int[,] { { 1, 2, 3 }, { 4, 5, 6 } }),
                        E("jagged", new int[][] { new int[] { 1 }, null, new int[] { 2, 3 } }),
                        E("empty_floats", new float[0]), E("empty_objects", new object[0]),
                        E("bytes", new byte[] { 0, 255, 7 }), E("bools", new bool[] { true, false }),
                        E("doubles", new double[] { 1e300, -0.5 }), E("chars", new char[] { 'a', '\u20AC' }),
                        E("decimals", new decimal[] { 1.5m, -1m }), E("longs", new long[] { -1, long.MaxValue }),
                        E("same_strings", new string[] { twice, twice }),
                    };
                }
                case "cycle":
                {
                    var entries = new Entry[2];
                    entries[0] = E("self", entries);
                    var a = E("a", null);
                    a.value = E("b", a);
                    entries[1] = E("loop", a);
                    return entries;
                }
                case "pose":
                    return new Entry[]
                    {
                        E("pose", new Pose
                        {
                            position = new Vector3(1f, 2f, 3f), rotation = new Quaternion(0f, 0f, 0f, 1f),
                            cell = new Vector3Int(7, 8, 9), name = "spawn",
                        }),
                        E("pose_again", new Pose
                        {
                            position = new Vector3(-1f, 0f, 0.5f), rotation = new Quaternion(0.5f, 0.5f, 0.5f, 0.5f),
                            cell = new Vector3Int(0, 0, -1), name = null,
                        }),
                    };
                case "structs":
                    return new Holder[]
                    {
                        new Holder { inner = new SEntry { key = "a", value = 1 } },
                        new Holder { inner = new SEntry { key = "b", value = new MemberSave("g", 2) } },
                    };
                case "legacy":
                    return new OldSave.OldEntry[]
                    {
                        new OldSave.OldEntry("coins", 250), new OldSave.OldEntry("name", "Tarn"),
                        new OldSave.OldEntry("nested", new OldSave.OldEntry("inner", 1.5f)),
                    };
                case "legacy_bound":
                    return new Entry[] { E("coins", 250), E("name", "Tarn"), E("nested", E("inner", 1.5f)) };
            }
            throw new ArgumentException("unknown case " + name);
        }
    }

    class ReferenceEquality : IEqualityComparer<object>
    {
        public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
        public int GetHashCode(object o) { return RuntimeHelpers.GetHashCode(o); }
    }

    // Objects (class instances, boxed structs, arrays) are numbered in the order
    // first met, depth first, and printed as ref#k when met again.
    class Printer
    {
        readonly Dictionary<object, int> seen = new Dictionary<object, int>(new ReferenceEquality());
        readonly StringBuilder text = new StringBuilder();

        public static string Of(object root)
        {
            var printer = new Printer();
            printer.Print(root);
            return printer.text.ToString();
        }

        static string Bits(float f) { return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("X8"); }
        static string Bits(double d) { return BitConverter.ToUInt64(BitConverter.GetBytes(d), 0).ToString("X16"); }

        void Quote(string s)
        {
            text.Append('"');
            foreach (char c in s)
            {
                if (c == '"' || c == '\\') text.Append('\\').Append(c);
                else if (c < 0x20 || c > 0x7E) text.Append("\\u").Append(((int)c).ToString("X4"));
                else text.Append(c);
            }
            text.Append('"');
        }

        void Print(object o)
        {
            var inv = CultureInfo.InvariantCulture;
            if (o == null) { text.Append("null"); return; }
            if (o is string) { Quote((string)o); return; }
            if (o is bool) { text.Append((bool)o ? "b:true" : "b:false"); return; }
            if (o is byte) { text.Append("u8:").Append(((byte)o).ToString(inv)); return; }
            if (o is sbyte) { text.Append("i8:").Append(((sbyte)o).ToString(inv)); return; }
            if (o is short) { text.Append("i16:").Append(((short)o).ToString(inv)); return; }
            if (o is ushort) { text.Append("u16:").Append(((ushort)o).ToString(inv)); return; }
            if (o is int) { text.Append("i32:").Append(((int)o).ToString(inv)); return; }
            if (o is uint) { text.Append("u32:").Append(((uint)o).ToString(inv)); return; }
            if (o is long) { text.Append("i64:").Append(((long)o).ToString(inv)); return; }
            if (o is ulong) { text.Append("u64:").Append(((ulong)o).ToString(inv)); return; }
            if (o is float) { text.Append("f32:").Append(Bits((float)o)); return; }
            if (o is double) { text.Append("f64:").Append(Bits((double)o)); return; }
            if (o is char) { text.Append("c:").Append(((int)(char)o).ToString("X4")); return; }
            if (o is decimal) { text.Append("m:").Append(((decimal)o).ToString(inv)); return; }
            if (o is DateTime)
            {
                var d = (DateTime)o;
                text.Append("dt:").Append(d.Ticks.ToString(inv)).Append('/').Append((int)d.Kind);
                return;
            }
            if (o is TimeSpan) { text.Append("ts:").Append(((TimeSpan)o).Ticks.ToString(inv)); return; }

            int number;
            if (seen.TryGetValue(o, out number)) { text.Append("ref#").Append(number); return; }
            number = seen.Count;
            seen.Add(o, number);
            text.Append('#').Append(number).Append('=');
            Type type = o.GetType();
            var array = o as Array;
            if (array != null)
            {
                text.Append(type.FullName).Append('(').Append(array.Length).Append("){");
                bool first = true;
                foreach (object item in array)
                {
                    if (!first) text.Append(',');
                    first = false;
                    Print(item);
                }
                text.Append('}');
                return;
            }
            text.Append(type.FullName).Append('@').Append(type.Assembly.GetName().Name).Append('{');
            FieldInfo[] fields = type.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic);
            Array.Sort(fields, (x, y) => x.MetadataToken.CompareTo(y.MetadataToken));
            for (int i = 0; i < fields.Length; ++i)
            {
                if (i > 0) text.Append(',');
                text.Append(fields[i].Name).Append('=');
                Print(fields[i].GetValue(o));
            }
            text.Append('}');
        }
    }

    static class Program
    {
        static BinaryFormatter Formatter()
        {
            var all = new StreamingContext(StreamingContextStates.All);
            var selector = new SurrogateSelector();
            selector.AddSurrogate(typeof(Vector3), all, new Vector3Surrogate());
            selector.AddSurrogate(typeof(Vector3Int), all, new Vector3IntSurrogate());
            selector.AddSurrogate(typeof(Quaternion), all, new QuaternionSurrogate());
            return new BinaryFormatter(selector, all);
        }

        static string OneLine(string s) { return s.Replace('\r', ' ').Replace('\n', ' '); }

        static int Main(string[] args)
        {
            if (args.Length >= 2 && args[0] == "write")
            {
                foreach (string name in Cases.Names)
                {
                    using (var file = File.Create(Path.Combine(args[1], name + ".nrbf")))
                        Formatter().Serialize(file, Cases.Build(name));
                }
                return 0;
            }
            if (args.Length == 1 && args[0] == "dump")
            {
                foreach (string name in Cases.Names) Console.WriteLine(name + " " + Printer.Of(Cases.Build(name)));
                return 0;
            }
            if (args.Length >= 1 && args[0] == "read")
            {
                for (int i = 1; i < args.Length; ++i)
                {
                    string name = Path.GetFileNameWithoutExtension(args[i]);
                    try
                    {
                        object root;
                        using (var file = File.OpenRead(args[i])) root = Formatter().Deserialize(file);
                        Console.WriteLine(name + " " + Printer.Of(root));
                    }
                    catch (Exception e)
                    {
                        Console.WriteLine(name + " ERROR " + e.GetType().Name + ": " + OneLine(e.Message));
                    }
                }
                return 0;
            }
            Console.Error.WriteLine("usage: NrbfInterop.exe write DIR | dump | read FILE...");
            return 2;
        }
    }
}
