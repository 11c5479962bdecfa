#include "ConditionInterface.h"

namespace FUTURES {

ConditionInterface* ConditionInterface::GetInstance() {
    static ConditionInterface instance;
    return &instance;
}

} // namespace FUTURES
