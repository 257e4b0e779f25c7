// What the client does when the C++ run time cannot go on: it ends at once.
//
// The client is built without exceptions, and nothing in it could catch one:
// an exhausted heap or a container asked for an impossible size would end the
// process through std::terminate in any case. Ending it here directly keeps
// the run time's exception machinery (unwinder, exception objects, the
// verbose terminate handler and its demangler, the thread layer they lock
// with) out of the executable, about a third of its code.
#include <cstdlib>
#include <new>
#include <string>

// Replacements of the global allocation functions, which the language allows
// a program to make ([replacement.functions]); only the ones whose failure
// would throw need replacing, the deallocation functions go with them.
void* operator new(std::size_t size) {
    void* block = std::malloc(size != 0 ? size : 1);
    if (block == nullptr) std::abort();
    return block;
}

void* operator new[](std::size_t size) { return ::operator new(size); }

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

#if defined(__GLIBCXX__)
// libstdc++'s containers report impossible requests through these hooks, all
// defined together in one object of the library; defining the whole set
// keeps that object, and all it throws with, out of the link.
namespace std {
void __throw_bad_exception() { std::abort(); }
void __throw_bad_alloc() { std::abort(); }
void __throw_bad_array_new_length() { std::abort(); }
void __throw_bad_cast() { std::abort(); }
void __throw_bad_typeid() { std::abort(); }
void __throw_logic_error(const char*) { std::abort(); }
void __throw_domain_error(const char*) { std::abort(); }
void __throw_invalid_argument(const char*) { std::abort(); }
void __throw_length_error(const char*) { std::abort(); }
void __throw_out_of_range(const char*) { std::abort(); }
void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }
void __throw_runtime_error(const char*) { std::abort(); }
void __throw_range_error(const char*) { std::abort(); }
void __throw_overflow_error(const char*) { std::abort(); }
void __throw_underflow_error(const char*) { std::abort(); }
}  // namespace std
#endif
