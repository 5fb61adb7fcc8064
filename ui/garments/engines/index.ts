// The garment engines, one folder each.
export * from "./shared";
export * from "./varsity-jacket-mens";
export * from "./varsity-jacket-womens";
export * from "./pullover-sweater-mens";
export * from "./cardigans";
export * from "./hats";
export * from "./scarves";
export * from "./zip-hood-hoodie";
export * from "./ponchos";
export * from "./childrens";
export * from "./skirts";
export * from "./dresses";
export * from "./lounge-pants";
export * from "./overalls";
