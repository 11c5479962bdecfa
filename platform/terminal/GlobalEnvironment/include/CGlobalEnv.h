#pragma once

#include <unknwn.h>

// Members of the global environment, by the terminal's numbers.
enum GENV_MEMBER {
    GENV_SKIN_PALETTE = 6,    // CNrPalette
    GENV_AR_PALETTE = 8,      // CARPalette
    GENV_SYS_DPI = 9,         // CSysDPI
    GENV_DIALOG_FACTORY = 16, // IDialogFactory
    GENV_DUIDLG_FACTORY = 17, // IDuidlgFactory
    GENV_HOTKEY_MANAGER = 18, // IHotKeyManager
};

// The class id under which GlobalEnvironment.dll hands out the environment.
#define GLOBAL_ENV_CLASS_ID L"{DE9CBBEF-6E3D-4670-9703-3D30265A8A81}"

// The terminal's global environment, living in GlobalEnvironment.dll. The program loads the DLL through
// CModuleLoaderManager, gives the object its loader, initialises it (slot 8) and later tells it the program ends
// (slot 10); the slot numbers are the terminal's and are called by number. Pointers handed out are referenced:
// the receiver releases them.
class CGlobalEnv : public IUnknown {
public:
    // The initialised environment with a reference for the caller, or null when the DLL is not loaded, not yet
    // initialised or already told of the exit.
    static CGlobalEnv* GetGlobalEnv();

    // The member of the id (GENV_MEMBER), or null when the environment has none.
    virtual IUnknown* STDMETHODCALLTYPE GetMember(int id) = 0; // slot 3
    // Installs (or, with null, removes) a member: how the dialog factories hang themselves in.
    virtual HRESULT STDMETHODCALLTYPE SetMember(int id, IUnknown* member) = 0; // slot 4
    // Keeps the object (one reference) under a new cookie, never 0. Only the latest kMaxObjects objects are kept.
    virtual int STDMETHODCALLTYPE AddObject(IUnknown* object) = 0; // slot 5
    // The object of the cookie, or null when the cookie is unknown or was dropped.
    virtual IUnknown* STDMETHODCALLTYPE FindObject(int cookie) = 0; // slot 6
    // With a box: keeps it under (key, subKey), replacing an earlier one, and answers null. Without one: answers
    // the box kept under (key, subKey), or null. source and line name the caller for the environment's log.
    virtual IUnknown* STDMETHODCALLTYPE AccessContext(const wchar_t* key, const wchar_t* subKey, const char* source,
                                                      int line, IUnknown* box) = 0; // slot 7
    // Loads the settings, the palettes of the stored skin, the DPI state and the keyboard wizard. Nonzero on
    // success; a second call does nothing and succeeds.
    virtual BOOL STDMETHODCALLTYPE Initialize() = 0; // slot 8
    // The back-reference to the loader that brought the DLL in: the loader's IUnknown is kept unless the
    // environment already refers to that same object; a reference held before is released.
    virtual void STDMETHODCALLTYPE SetModuleLoader(IUnknown* loader) = 0; // slot 9
    // The program ends: members, kept objects and contexts are released and GetGlobalEnv answers null from now on.
    virtual BOOL STDMETHODCALLTYPE OnExit() = 0; // slot 10

    static constexpr int kMaxObjects = 64;

    // Typed access to a member; the caller releases the answer.
    template <typename T> T* GetMemberAs(int id) { return static_cast<T*>(GetMember(id)); }
};
