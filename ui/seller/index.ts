// Seller tools: shop pictures and what writes them.
export * from "./png/index";
