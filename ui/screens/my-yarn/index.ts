export { myYarnDialogs, type MyYarnWiring } from "./wiring";
