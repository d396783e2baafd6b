// A shared library with no plug-in root object: not a plug-in, whatever its folder is named.
extern "C" int vxNotAPlugin()
{
    return 0;
}
