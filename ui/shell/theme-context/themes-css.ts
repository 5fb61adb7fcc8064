import { BUILT_IN_THEMES, THEME_TOKENS, type CompleteTheme } from "../theme";
import { tokenProperty } from "./active-theme";

/**
 * The style sheet of the built-in themes (`themes.css`), written from the
 * theme table so the two cannot drift: the root's defaults are linen's,
 * charcoal's stand in on a dark desktop before any theme is applied, and
 * each built-in theme has its block under `data-theme`.
 */
const block = (selector: string, theme: CompleteTheme, indent = ""): string =>
  [
    `${indent}${selector} {`,
    ...THEME_TOKENS.map((token) => `${indent}  ${tokenProperty(token)}: ${theme.tokens[token]};`),
    // The page's own controls (drop-downs, check boxes, scroll bars) are drawn light or dark to match.
    `${indent}  color-scheme: ${theme.mode};`,
    `${indent}}`,
  ].join("\n");

const byId = (id: string): CompleteTheme => {
  const theme = BUILT_IN_THEMES.find((t) => t.id === id);
  if (!theme) throw new Error(`built-in theme ${id} is missing`);
  return theme;
};

export function builtInThemesCss(): string {
  return [
    "/* Written from the built-in theme table by themes-css.ts; do not edit by hand. */",
    block(":root", byId("linen")),
    `@media (prefers-color-scheme: dark) {\n${block(":root:not([data-theme])", byId("charcoal"), "  ")}\n}`,
    ...BUILT_IN_THEMES.map((theme) => block(`:root[data-theme="${theme.id}"]`, theme)),
    "",
  ].join("\n\n");
}
