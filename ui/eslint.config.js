// ESLint for the interface: typescript-eslint's recommended rules and the
// two rules of React hooks. The type checker (tsc) stays the judge of types;
// this catches what it does not. `npx eslint .` in ui/; CTest runs it.
import tseslint from "typescript-eslint";
import reactHooks from "eslint-plugin-react-hooks";

// The Math functions that drafting code may not call (see the garments block).
const GARMENT_PLATFORM_MATHS = [
  ...["sin", "cos", "tan", "asin", "acos", "atan", "atan2", "sinh", "cosh", "tanh"],
  ...["exp", "expm1", "log", "log1p", "log2", "log10", "pow", "cbrt", "hypot"],
];

export default tseslint.config(
  // bench/photo-same unpacks another revision's engine into .photo-engine.* for its run.
  { ignores: ["node_modules/", "dist/", ".photo-engine.*/"] },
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
  // Garment drafting gives the same counts on every machine: the language
  // standard only approximates these functions, and the web view's engine and
  // node's differ in the last bit, which flips a count sitting at an exact
  // half. Drafting takes sine and cosine from the series of garments/maths,
  // hypot as a square root, whole powers by multiplication. Tests may hold
  // the series against the platform.
  {
    files: ["garments/**/*.ts"],
    ignores: ["garments/**/*.test.ts"],
    rules: {
      "no-restricted-properties": [
        "error",
        ...GARMENT_PLATFORM_MATHS.map((property) => ({
          object: "Math",
          property,
          message: "Drafting counts must not hang on the platform's maths: use the helpers of garments/maths.",
        })),
      ],
      "no-restricted-syntax": [
        "error",
        ...["BinaryExpression[operator='**']", "AssignmentExpression[operator='**=']"].map((node) => ({
          selector: `${node}:not([right.type='Literal'][right.raw=/^[0-9]+$/])`,
          message: "Only a whole-number literal may follow ** in drafting code: write other powers out.",
        })),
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
