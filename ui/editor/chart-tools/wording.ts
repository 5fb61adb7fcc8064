// Sentences naming who finds a pair of colours hard to tell apart.
import type { ColorVisionKind } from "../../document";
import type { Translate } from "../helpers";

/** Names as one list: "a", "a and b", "a, b and the rest". */
export function listText(t: Translate, names: readonly string[]): string {
  if (names.length === 0) return "";
  if (names.length === 1) return names[0];
  if (names.length === 2) return t("colorCheck.list.2", { a: names[0], b: names[1] });
  return t("colorCheck.list.3", { a: names[0], b: names[1], c: names.slice(2).join(", ") });
}

export function hardForText(t: Translate, kinds: readonly ColorVisionKind[], tone: "hard" | "clear" = "hard"): string {
  const names = kinds.filter((k) => k !== "gray").map((k) => t(`colorCheck.kind.${k}`));
  const gray = kinds.includes("gray");
  const list = listText(t, names);
  if (names.length > 0) return t(`colorCheck.${tone}.${gray ? "eyesGray" : "eyes"}`, { list });
  return gray ? t(`colorCheck.${tone}.gray`) : "";
}
