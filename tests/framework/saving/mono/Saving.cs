// Built as the library "Tarnwick.Saving.Runtime": the entry of key/value
// saves (a value type) and the base of their records.
using System;

namespace Tarnwick.Saving.Runtime
{
    public abstract class AdaptableSave
    {
        [Serializable]
        public struct Entry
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

    [Serializable]
    public abstract class AdaptableClass
    {
    }
}
