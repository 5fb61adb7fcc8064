// The start tab's screen: the home page with its ways in and recent charts,
// and the new-chart screen.
export { StartScreen } from "./StartScreen";
export { START_TEXT_EN } from "./text.en";
