/*
 * Reports a list change made during an open Peek on stderr, then aborts, so the change never
 * happens.
 */
#include "Core_WalkedList.h"

#include <cstdio>
#include <cstdlib>

namespace Core::WalkChecks
{
    void ChangedWhilePeeked(const char* listName, const char* change)
    {
        std::fprintf(stderr, "Core::WalkedList: the list '%s' was %s while a walk read it in place; "
                             "a walk that calls out goes through ForEach\n", listName, change);
        std::abort();
    }
}
