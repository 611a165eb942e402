namespace testsupport {

// This program links no layer with form sets.
void registerLayers() {}

} // namespace testsupport
