// Built as the library "Game.Legacy": a save record under an older type and
// library name, read back through a type binder.
using System;

namespace Game
{
    public class OldSave
    {
        [Serializable]
        public class OldEntry
        {
            public string key;
            public object value;

            public OldEntry(string key, object value)
            {
                this.key = key;
                this.value = value;
            }
        }
    }
}
