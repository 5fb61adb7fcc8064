// The yarn tools' models: yarn amounts so far.
export * from "./amounts";
