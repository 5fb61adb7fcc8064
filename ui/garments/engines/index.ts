// The garment engines, one folder each.
export * from "./varsity-jacket-mens";
