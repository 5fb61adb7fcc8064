// The chart-size controls the new-chart screen and the photo screen share:
// the size section with its presets and yarn weight, the radio-group keys,
// and the texts and checks of sizes and lengths.
export { SizeSection, PresetOptions, WeightSelect, ChoiceOption } from "./SizeSection";
export { radioKeys } from "./radio-keys";
export {
  displayLength,
  formatLength,
  unitText,
  checkSide,
  sideText,
  aboutText,
  weightLabel,
  type SizeUnit,
  type SideCheck,
} from "./size-texts";
