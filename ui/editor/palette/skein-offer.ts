// Matching a colour to a skein from a photo is the application's command;
// the colour panel and the shade picker offer it where the application
// registers it and it can run now.
import type { EditorCore } from "../core/core";

const MATCH_SKEIN = "color.matchSkein";

/** Opens the skein match for the colour; null where the application offers none now. */
export function skeinOffer(core: EditorCore, key: number): (() => void) | null {
  const registry = core.props.commands;
  const definition = registry?.get(MATCH_SKEIN);
  if (!registry || !definition || definition.isEnabled?.() === false) return null;
  return () => void registry.execute(MATCH_SKEIN, { key });
}
