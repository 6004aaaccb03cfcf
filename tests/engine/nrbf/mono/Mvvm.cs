// Built as the library "Tarnwick.MVVM.Runtime": the state record of a data-model member.
using System;

namespace Tarnwick.MVVM.Runtime
{
    public class DataModel
    {
        [Serializable]
        public class MemberSave
        {
            public string guid;
            public object data;

            public MemberSave(string guid, object data)
            {
                this.guid = guid;
                this.data = data;
            }
        }
    }
}
