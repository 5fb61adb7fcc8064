import type { TextTable } from "../text";

export const COMPONENT_TEXT_EN: TextTable = {
  "common.betaTag": "Beta",
};
