// Preloaded into the saving helper to make its folders behave like a drive without hard links (some NAS and
// FAT shares): link() and linkat() fail as such a drive makes them fail. With PELMO_NO_RENAME_NOREPLACE set,
// a rename that refuses to replace is not offered either, as on a share whose server lacks it.

#include <cerrno>
#include <cstdlib>

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>

extern "C" {

int link(const char *, const char *)
{
    errno = EPERM;
    return -1;
}

int linkat(int, const char *, int, const char *, int)
{
    errno = EPERM;
    return -1;
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags)
{
    if (std::getenv("PELMO_NO_RENAME_NOREPLACE")) {
        errno = EINVAL;
        return -1;
    }
    using Rename = int (*)(int, const char *, int, const char *, unsigned int);
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "renameat2"));
    return real(fromFolder, from, toFolder, to, flags);
}

} // extern "C"
