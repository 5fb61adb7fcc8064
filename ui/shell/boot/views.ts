import type { ScreenViews } from "../frame";
import { PhoneLinkedButton } from "../../screens/share";
import { StartScreen } from "../../screens/start";
import { UpdateBanner } from "../../screens/update";
import { editorShareHost } from "./editor-share";
import { lazyScreen } from "./lazy-screen";

// The banner over one piece of a garment saved as separate files loads with the first such chart.
const PiecePanel = lazyScreen(() => import("../../screens/pattern-maker").then((m) => m.GarmentPiecePanel));
// The finished garment's dock and its toggle load with the first garment piece too.
const FinishedPreview = lazyScreen(() => import("../../screens/pattern-maker").then((m) => m.FinishedPreview));
const FinishedPreviewToggle = lazyScreen(() =>
  import("../../screens/pattern-maker").then((m) => m.FinishedPreviewToggle),
);
// A PDF tab's view loads with the first PDF opened.
const PdfTabView = lazyScreen(() => import("../../screens/pdf-tab").then((m) => m.PdfTabView));

/** The screens the frame draws in the chrome and the tabs, and the sharing its chart editors are given. */
export const SCREEN_VIEWS: ScreenViews = {
  StartScreen,
  PdfTabView,
  UpdateBanner,
  ChartStatusItems: PhoneLinkedButton,
  PiecePanel,
  FinishedPreview,
  FinishedPreviewToggle,
  editorShare: editorShareHost,
};
