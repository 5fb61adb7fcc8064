import type { ScreenViews } from "../frame";
import { PdfTabView } from "../../screens/pdf-tab";
import { PhoneLinkedButton } from "../../screens/share";
import { StartScreen } from "../../screens/start";
import { UpdateBanner } from "../../screens/update";
import { editorShareHost } from "./editor-share";

/** The screens the frame draws in the chrome and the tabs, and the sharing its chart editors are given. */
export const SCREEN_VIEWS: ScreenViews = {
  StartScreen,
  PdfTabView,
  UpdateBanner,
  ChartStatusItems: PhoneLinkedButton,
  editorShare: editorShareHost,
};
