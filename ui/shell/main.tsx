import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { flushSync } from "react-dom";
import { Root } from "./Root";
import "./root.css";

const container = document.getElementById("root");
if (!container) throw new Error("The page has no #root element.");

// Commit the first render synchronously, while the module script runs, so the
// page's load event (which the native shell watches) follows the first render.
const root = createRoot(container);
flushSync(() => {
  root.render(
    <StrictMode>
      <Root />
    </StrictMode>,
  );
});
