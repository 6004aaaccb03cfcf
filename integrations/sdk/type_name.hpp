#pragma once
// Readable class names for the SDK's messages: the last part of the C++
// name, without namespaces ("VelmoraSDK::Module::Core::LoggerInstaller" reads
// "LoggerInstaller").

#include <string>
#include <typeinfo>

namespace VelmoraSDK::Module::Core {

std::string TypeName(const std::type_info& type);

template <typename T>
std::string TypeName() {
  return TypeName(typeid(T));
}

}  // namespace VelmoraSDK::Module::Core
