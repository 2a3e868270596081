// A loadable library without the engine driver's factory entry.
extern "C" int sonaroNotADriver()
{
    return 0;
}
