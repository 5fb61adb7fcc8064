// The chart-photo screen: a photo or PDF of a printed chart becomes a new chart.
export { ChartPhotoScreen, type ChartPhotoScreenProps } from "./ChartPhotoScreen";
export { CHART_PHOTO_TEXT_EN } from "./text.en";
