// Built as the library "Tarnwick.Saving.Tests": the records the C++ tests
// register under the same names.
using System;
using Engine;
using Tarnwick.Saving.Runtime;

namespace Tarnwick.Saving.Tests
{
    public enum Difficulty
    {
        Easy = 0,
        Hard = 2,
    }

    [Serializable]
    public struct Cell
    {
        public int x;
        public string tag;
    }

    [Serializable]
    public class BaseRecord : AdaptableClass
    {
        // Private, so that the formatter names it "BaseRecord+hidden".
        private int hidden;

        public int Hidden
        {
            get { return hidden; }
            set { hidden = value; }
        }
    }

    [Serializable]
    public class Progress : BaseRecord
    {
        public int level;
        public string name;
        public float[] scores;
        public Vector3 position;
        public Difficulty difficulty;
        public Cell cell;
    }

    // Fields of every access over a base, for the names inherited fields get.
    [Serializable]
    public class NamedBase : AdaptableClass
    {
        public int pub = 1;
        private int priv = 2;
        protected int prot = 3;

        public void Set(int a, int b, int c)
        {
            pub = a;
            priv = b;
            prot = c;
        }
    }

    [Serializable]
    public class NamedDerived : NamedBase
    {
        public string own = "own";
    }

    [Serializable]
    public class RingNode
    {
        public string label;
        public RingNode next;
    }

    // Unknown to the C++ build: a record from a newer game.
    [Serializable]
    public class FutureRecord
    {
        public int x = 1;
    }

    public class NewSave
    {
        [Serializable]
        public class NewRecord : AdaptableClass
        {
            public int coins;
            public string title;
        }
    }
}
