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
