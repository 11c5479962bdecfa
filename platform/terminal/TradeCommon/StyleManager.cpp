#include "StyleManager.h"

StyleManager* StyleManager::GetInstance() {
    static StyleManager instance;
    return &instance;
}
