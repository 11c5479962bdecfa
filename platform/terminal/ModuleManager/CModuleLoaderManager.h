#pragma once

#include "CUnknown.h"

#include <vector>

// Loads the terminal's modules and asks them for their class objects (each module exports the usual
// DllGetClassObject). Modules stay loaded for the rest of the process: objects made by a module, such as the
// global environment, may still run that module's code when the loader's last reference is released, often from
// inside the module itself.
class CModuleLoaderManager : public CUnknown {
public:
    // LoadLibrary of the file (the program's directory is searched first); nonzero when the module is loaded.
    // Adding a module twice keeps one entry and succeeds.
    int AddMoudle(const wchar_t* file);

    // Parses the class id "{...}" and asks each loaded module, in the order added, for that class object (as
    // IUnknown). S_OK with *object set and referenced, or an error with *object null.
    HRESULT GetClassObject(const wchar_t* classId, IUnknown** object);

    size_t GetModuleCount() const { return m_modules.size(); }

private:
    std::vector<HMODULE> m_modules;
};
