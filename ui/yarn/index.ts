// The yarn tools' models: yarn amounts, the stash, prices and project cost.
export * from "./amounts";
export * from "./stash";
export * from "./cost";
export * from "./materials";
export { NewerFileVersionError } from "./errors";
