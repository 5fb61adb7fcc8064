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
  // Findings in folders being restructured right now, accepted until that
  // work lands; each entry goes when its folder is restructured.
  {
    files: ["editor/canvas/CanvasArea.tsx", "editor/component/Editor.tsx"],
    rules: { "react-hooks/exhaustive-deps": "off" },
  },
  { files: ["editor/paint/session.ts"], rules: { "react-hooks/rules-of-hooks": "off" } },
  { files: ["editor/paint/testing/stroke-program.mjs"], rules: { "@typescript-eslint/no-unused-vars": "off" } },
  { files: ["document/manager/unsaved.test.ts"], rules: { "prefer-const": "off" } },
);
