// The shop pictures dialog and its wiring into the application.
export { ShopPicturesDialog } from "./ShopPicturesDialog";
export { ShopPicturesView, previewSize, type ShopPicturesViewProps, type ShopBrandSource } from "./ShopPicturesView";
export { SHOP_PICTURES_TEXT_EN } from "./text.en";
