// The garment engines, one folder each.
export * from "./shared";
export * from "./varsity-jacket-mens";
export * from "./pullover-sweater-mens";
export * from "./cardigans";
export * from "./hats";
export * from "./scarves";
