// The stash: its entries and file, the stash settings, the link to palette
// colours, the library searches, and matching chart colours to owned yarn.
export * from "./entry";
export { normalizeLots, lotsSum, countWithLots, unlabelledSkeins, isStashCount } from "./lots";
export { checkStashEntry } from "./check";
export * from "./file";
export * from "./settings";
export * from "./shades";
export * from "./palette";
export * from "./search";
export * from "./lines";
export * from "./catalog";
export { NearestShadeSearch, type NearestIndex } from "./nearest";
export * from "./match";
export * from "./apply";
