#include "start/graphics_adapter.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <dxgi.h>

namespace mw::graphics {

std::optional<std::string> defaultAdapterDescription() {
  IDXGIFactory1* factory = nullptr;
  if (FAILED(CreateDXGIFactory1(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(&factory))))
    return std::nullopt;
  // Adapter 0 is the one a device made without naming an adapter uses.
  IDXGIAdapter1* adapter = nullptr;
  DXGI_ADAPTER_DESC1 desc{};
  const bool described =
      SUCCEEDED(factory->EnumAdapters1(0, &adapter)) && SUCCEEDED(adapter->GetDesc1(&desc));
  if (adapter) adapter->Release();
  factory->Release();
  if (!described) return std::nullopt;
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, desc.Description, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return std::nullopt;
  std::string text(static_cast<std::size_t>(bytes - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, desc.Description, -1, text.data(), bytes, nullptr, nullptr);
  return text;
}

}  // namespace mw::graphics
