// Built as the library "Tarnwick.Saving.Runtime": the save record of key/value saves.
using System;

namespace Tarnwick.Saving.Runtime
{
    public abstract class AdaptableSave
    {
        [Serializable]
        public class Entry
        {
            public string key;
            public object value;

            public Entry(string key, object value)
            {
                this.key = key;
                this.value = value;
            }
        }
    }
}
