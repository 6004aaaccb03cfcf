// Built as the library "Game.Legacy": a record under the names an older build
// used, read back through the save system's type binder.
using System;

namespace Tarnwick.Saving.Tests
{
    public class OldSave
    {
        [Serializable]
        public class OldRecord
        {
            public int coins;
            public string title;
        }
    }
}
