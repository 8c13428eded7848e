// Prints every class of the program's registry, one name a line, after
// creating an object of it by name; exits with 1 when a factory gives none.

#include "Core_ClassRegistrar.h"
#include "Core_Initializer.h"
#include "Core_Object.h"

#include <cstdio>

int main()
{
    Core::Initializer core;
    int failures = 0;
    for (const auto& [name, entry] : Core::ClassRegistrar::GetRegistry())
    {
        Core::Object* object = Core::ClassRegistrar::CreateObject(name);
        if (object == nullptr)
        {
            std::fprintf(stderr, "%s: no object created by name\n", name);
            ++failures;
            continue;
        }
        delete object;
        std::printf("%s\n", name);
    }
    return failures == 0 ? 0 : 1;
}
