// The yarn tools' stores over the storage services: the recovering person
// file, the stash and price stores, and the materials bundle.
export * from "./person-file";
export * from "./stash-store";
export * from "./price-store";
export * from "./for-services";
