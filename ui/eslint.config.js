// ESLint for the interface: typescript-eslint's recommended rules and the
// two rules of React hooks. The type checker (tsc) stays the judge of types;
// this catches what it does not. `npx eslint .` in ui/; CTest runs it.
import tseslint from "typescript-eslint";
import reactHooks from "eslint-plugin-react-hooks";

export default tseslint.config(
  { ignores: ["node_modules/", "dist/"] },
  { linterOptions: { reportUnusedDisableDirectives: "error" } },
  tseslint.configs.recommended,
  {
    plugins: { "react-hooks": reactHooks },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      // A leading underscore marks a parameter a signature needs but the body
      // does not use, as the compiler's noUnusedParameters accepts.
      "@typescript-eslint/no-unused-vars": [
        "error",
        { argsIgnorePattern: "^_", varsIgnorePattern: "^_", caughtErrorsIgnorePattern: "^_" },
      ],
    },
  },
  // Plain scripts (the end-to-end tests and their support) have no type
  // checker behind them to catch a name that was never imported.
  // The names below are node's and, inside the callbacks a browser test
  // hands to the page, the page's own.
  {
    files: ["**/*.mjs"],
    languageOptions: {
      globals: Object.fromEntries(
        [
          ...["process", "console", "Buffer", "URL", "TextEncoder", "TextDecoder", "AbortController", "performance"],
          ...[
            "setTimeout",
            "clearTimeout",
            "setInterval",
            "clearInterval",
            "queueMicrotask",
            "structuredClone",
            "fetch",
          ],
          ...["window", "document", "requestAnimationFrame", "getComputedStyle", "navigator", "location"],
          ...["createImageBitmap", "OffscreenCanvas", "ImageData"],
        ].map((name) => [name, "readonly"]),
      ),
    },
    rules: { "no-undef": "error" },
  },
);
