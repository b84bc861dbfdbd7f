#pragma once
// Bytes of a set of URL assets: how many there are in all and how many have arrived.
namespace tozzle {

class AssetsProgress {
public:
    explicit AssetsProgress(double bytesTotal = 0, double bytesLoaded = 0)
        : _bytesTotal(bytesTotal), _bytesLoaded(bytesLoaded) {}

    double bytesTotal() const { return _bytesTotal; }
    void setBytesTotal(double bytes) { _bytesTotal = bytes; }
    double bytesLoaded() const { return _bytesLoaded; }
    void setBytesLoaded(double bytes) { _bytesLoaded = bytes; }

private:
    double _bytesTotal;
    double _bytesLoaded;
};

}  // namespace tozzle
