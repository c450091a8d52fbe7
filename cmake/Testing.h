// Precompiled for tests, after Standard.h.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
