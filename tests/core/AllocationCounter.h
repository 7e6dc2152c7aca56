#pragma once
// Counts the bytes the test program holds on the heap through operator new, so that a test can
// measure what a piece of code allocates at its peak. Not available under the sanitizers, which
// bring their own allocator (Available() is then false).

#include <cstddef>

class CAllocationCounter
{
public:
    static bool Available();
    // Starts a measurement: the peak is reset to what is held now.
    CAllocationCounter();
    // The most held at any moment since the start, beyond what was held at the start.
    size_t PeakBytes() const;
    // What is held now beyond what was held at the start.
    size_t HeldBytes() const;

private:
    size_t m_start = 0;
};
