#pragma once

// The CTP product classes of options: '2' options on futures, '6' options on the spot.
inline bool IsOptionProductClass(char productClass) {
    return productClass == '2' || productClass == '6';
}
