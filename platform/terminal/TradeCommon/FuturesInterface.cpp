#include "FuturesInterface.h"

namespace FUTURES {

FuturesInterface* FuturesInterface::GetInstance() {
    static FuturesInterface instance;
    return &instance;
}

} // namespace FUTURES
