#pragma once

// The one class that may walk a record's fields, member by member, in the
// classes that name it their friend: the round-trip check of the saved
// records fills every field with a value of its own and compares a loaded
// copy field by field, private state included. It is defined there alone.

namespace Core
{
    struct RecordFields;
}
