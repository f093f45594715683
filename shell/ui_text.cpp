/*
 * Keeps the interface texts in one constant table of language pairs and hands them out by number.
 * A text's number is nothing but its position in the table, so a row inserted or removed in the
 * middle shifts the later ones against the id constants used by callers. Some callers also compute
 * ids: the snap status line adds the mode to the id of the first mode name, so such runs must stay
 * together and in order. GetUIText is the one way to the table, and InstallDocumentTexts passes
 * two such lookups on to the document code.
 */
#include "shell/ui_text.h"

#include "document/layer_caption.h"
#include "document/no_memory_text.h"
#include "foundation/engine_env.h"

namespace vorn {

namespace {
// Japanese and English texts, by id.
const char* const kTexts[kUITextCount][2] = {
    /*   0 */ {"TWAIN32機器からの入力", "Import from TWAIN32"},
    /*   1 */ {"クリップボードから作成", "Created from Clipboard"},
    /*   2 */ {"未対応の色モードです", "Unsupported Colormode"},
    /*   3 */ {"画像が大きすぎます", "Image is too large"},
    /*   4 */ {"このファイル形式は上書き保存できません", "This extract can't overwrite"},
    /*   5 */ {"不透明度を維持しますか？", "Keep tranceparency？"},
    /*   6 */ {"非対応の拡張子です", "Unsupported ext"},
    /*   7 */ {"ウィンドウの位置を初期化しますか？", "Initialize windows position?"},
    /*   8 */ {"テクスチャ形式", "Texture Format"},
    /*   9 */ {"テクスチャ解像度が大きすぎます", "Too Large Texture"},
    /*  10 */ {"テクスチャを削除しますか？", "Remove Texture?"},
    /*  11 */ {"テクスチャ非対応のファイル形式です", "No Supported Texture Format"},
    /*  12 */ {"ファイル名が重複しているため、追加できません", "ファイル名が重複しているため、追加できません"},
    /*  13 */ {"画像サイズの変更", "Change Image Size"},
    /*  14 */ {"画像解像度の変更", "Change Image Resolution"},
    /*  15 */ {"レイヤーの拡大縮小", "Stretch layer image"},
    /*  16 */ {"タブレットを初期化しました", "Tablet Initialized"},
    /*  17 */ {"タブレットは接続されていません", "Tablet is not connected"},
    /*  18 */ {"タブレット情報", "Tablet info"},
    /*  19 */ {"ペンが認識されていません", "Pen cannot be recognized"},
    /*  20 */ {"背景", "Background"},
    /*  21 */ {"塗りつぶし", "Fill"},
    /*  22 */ {"選択", "Select"},
    /*  23 */ {"矩形", "Rect"},
    /*  24 */ {"楕円", "Ellipse"},
    /*  25 */ {"多角形", "Polygon"},
    /*  26 */ {"ライン", "Line"},
    /*  27 */ {"バケツ", "Bucket"},
    /*  28 */ {"ストローク", "Stroke"},
    /*  29 */ {"画像", "Image"},
    /*  30 */ {"フレーム", "Frame"},
    /*  31 */ {"漫画補助線", "Comic Template"},
    /*  32 */ {"ブラシ", "Brush"},
    /*  33 */ {"消しゴム", "Eraser"},
    /*  34 */ {"スタンプ", "Stamp"},
    /*  35 */ {"ドット", "Dot"},
    /*  36 */ {"スタンプ(Alt+Clickで取り込み)", "Stamp (Alt+Click to get)"},
    /*  37 */ {"Alt+クリックで取り込みます", "Alt+Click to get"},
    /*  38 */ {"マジックワンド", "Magicwand"},
    /*  39 */ {"色域", "Color region"},
    /*  40 */ {"図形", "Shape"},
    /*  41 */ {"移動", "Move"},
    /*  42 */ {"回転", "Rotate"},
    /*  43 */ {"パス", "Path"},
    /*  44 */ {"表示", "View"},
    /*  45 */ {"表示移動", "Move View"},
    /*  46 */ {"表示回転", "Rotate View"},
    /*  47 */ {"スポイト", "Spoit"},
    /*  48 */ {"拡大表示", "Zoom In"},
    /*  49 */ {"縮小表示", "Zoom Out"},
    /*  50 */ {"定規", "Ruler"},
    /*  51 */ {"マテリアル", "Material"},
    /*  52 */ {"グラデーション", "Gradient"},
    /*  53 */ {"パターン", "Pattern"},
    /*  54 */ {"ブラシスナップ", "Brush Snap"},
    /*  55 */ {"位置", "Position"},
    /*  56 */ {"貼り付け", "Paste"},
    /*  57 */ {"範囲", "Range"},
    /*  58 */ {"サイズ", "Size"},
    /*  59 */ {"度", "deg"},
    /*  60 */ {"情報", "Information"},
    /*  61 */ {"レイヤー情報", "Layer Info"},
    /*  62 */ {"オブジェクト", "Object"},
    /*  63 */ {"レイヤーをコピーしています", "Copying Layer"},
    /*  64 */ {"レイヤー", "Layer"},
    /*  65 */ {"レイヤーをトリミングしています", "Trimming Layer"},
    /*  66 */ {"[通常]", "[Normal]"},
    /*  67 */ {"[加算]", "[Add]"},
    /*  68 */ {"[乗算]", "[Mul]"},
    /*  69 */ {"[反転]", "[Inverse]"},
    /*  70 */ {"閉じる前に保存しますか？", "Save before closed ?"},
    /*  71 */ {"ファイルの読み込みに失敗しました", "Open failed"},
    /*  72 */ {"は既に開いていますがよろしいですか？", " is already opend, OK?"},
    /*  73 */ {"スクリプトの実行(&E)...", "&Execute Script..."},
    /*  74 */
    {"存在しないフォントのため、編集するとスタイルが崩れる可能性がありますが、宜しいですか？",
     "Font doesn't exist, so if you edit, style is removed, ok?"},
    /*  75 */ {"選択領域の拡張", "Extend Selected Region"},
    /*  76 */ {"選択領域の収縮", "Shrink Selected Region"},
    /*  77 */ {"選択範囲をガウスぼかし", "GaussBlur Selection"},
    /*  78 */ {"選択境界を描画", "Draw Selection's Border"},
    /*  79 */ {"画像領域の拡張", "Extend Image Region"},
    /*  80 */ {"画像領域の収縮", "Shrink Image Region"},
    /*  81 */ {"ラスタライズしています", "Rasterising..."},
    /*  82 */ {"画像解像度と違うプリンタには出力できません", ""},
    /*  83 */ {"保存に失敗しました", "Save failed"},
    /*  84 */ {"画像ファイル", "Image files"},
    /*  85 */ {"拡大処理をしますが宜しいですか？", "Is it OK expansion processing?"},
    /*  86 */ {"線形グラデーション", "Linear Gradient"},
    /*  87 */ {"円形グラデーション", "Radial Gradient"},
    /*  88 */ {"クランプ", "Clamp"},
    /*  89 */ {"繰り返し", "Repeat"},
    /*  90 */ {"ミラー繰り返し", "Mirror"},
    /*  91 */ {"直径", "Diameter"},
    /*  92 */ {"最小径", "Min width"},
    /*  93 */ {"不透明度", "Alpha"},
    /*  94 */ {"テクスチャ", "Texture"},
    /*  95 */ {"幅", "Width"},
    /*  96 */ {"頂点", "Vertex"},
    /*  97 */ {"テキスト", "Text"},
    /*  98 */ {"テキスト (AA)", "Text (AA)"},
    /*  99 */ {"ディザ", "Dither"},
    /* 100 */ {"ツール設定はありません", "No Tool Option"},
    /* 101 */ {"閾値", "Threshold"},
    /* 102 */ {"通常", "Normal"},
    /* 103 */ {"加算", "Add"},
    /* 104 */ {"乗算", "Multiply"},
    /* 105 */ {"反転", "Inverse"},
    /* 106 */ {"ウィンドウを一時的に隠す(&T)\tTab", "&Hide Windows Temporary\tTab"},
    /* 107 */ {"隠したウィンドウを戻す(&T)\tTab", "&Revert Hidden Windows\tTab"},
    /* 108 */ {"移動量", "Moving Offset"},
    /* 109 */ {"範囲", "Range"},
    /* 110 */ {"距離", "Distance"},
    /* 111 */ {"角度", "Angle"},
    /* 112 */ {"度", "deg"},
    /* 113 */ {"統合色RGB", "Combined RGB"},
    /* 114 */ {"32bppレイヤー RGB/A", "32bpp Layer RGB/A"},
    /* 115 */ {"8bppレイヤー 濃度", "8bpp Layer Color"},
    /* 116 */ {"1bppレイヤー 濃度", "1bpp Layer Color"},
    /* 117 */ {"画素をクリックでレイヤー選択", "画素をクリックでレイヤー選択"},
    /* 118 */ {"+Shiftで追加、+Ctrlで削除", "+Shift is Add、+Ctrl is Delete"},
    /* 119 */ {"無変換キーで回転表示の解除", "無変換キーで回転表示の解除"},
    /* 120 */
    {"ドラッグしないでボタン離すとブラシサイズをリセット", "ドラッグしないでボタン離すとブラシサイズをリセット"},
    /* 121 */ {"選択範囲内なら部分移動、+Shiftでコピー", "選択範囲内なら部分移動、+Shiftでコピー"},
    /* 122 */
    {"Shift＋クリックで直線描画、Ctrl＋Alt＋ドラッグでブラシサイズ変更",
     "Shift＋クリックで直線描画、Ctrl＋Alt＋ドラッグでブラシサイズ変更"},
    /* 123 */ {"Alt＋クリックで参照元取得", "Alt＋クリックで参照元取得"},
    /* 124 */ {"レイヤーがロックされているので編集できません", "Layer is Locked"},
    /* 125 */
    {"+Shiftで頂点追加、+Ctrlで頂点削除、+Ctrl+Altで太さ調整",
     "+Shift is Add, +Ctrl is Remove, +Ctrl+Alt is ControlStrokeWidth"},
    /* 126 */ {"頂点間をクリックで頂点追加", "Click between vertices"},
    /* 127 */ {"頂点をクリックで頂点削除", "Click vertex"},
    /* 128 */ {"ドラッグで線の変形", "ドラッグで線の変形"},
    /* 129 */ {"頂点を左右ドラッグで太さの調整", "頂点で左右ドラッグ"},
    /* 130 */ {"回転表示中はオブジェクト操作できません", "Disabled at Rotate/Mirror View"},
    /* 131 */ {"選択領域の画像変形(&T)", "&Transform Selected Image"},
    /* 132 */ {"変形の適用(&T)", "Apply &Transform"},
    /* 133 */ {"変形を適用しますか？", "Apply Transform?"},
    /* 134 */ {"平行線", "Parallel"},
    /* 135 */ {"横方向", "X(Row)"},
    /* 136 */ {"縦方向", "Y(Column)"},
    /* 137 */ {"放射状", "Radial"},
    /* 138 */ {"同心円", "Circle"},
    /* 139 */ {"グリッド", "Grid"},
    /* 140 */ {"ルーラー(cm)", "Ruler(cm)"},
    /* 141 */ {"ルーラー(mm)", "Ruler(mm)"},
    /* 142 */ {"ブラシ", "Brush"},
    /* 143 */ {"消しゴム", "Eraser"},
    /* 144 */ {"ドットブラシ", "Dot Brush"},
    /* 145 */ {"スタンプ", "Stamp"},
    /* 146 */ {"矩形描画", "Fill Rect"},
    /* 147 */ {"楕円描画", "Fill Ellipse"},
    /* 148 */ {"多角形描画", "Fill Polygon"},
    /* 149 */ {"ライン描画", "Fill Line"},
    /* 150 */ {"フレーム描画", "Fill Frame"},
    /* 151 */ {"オブジェクト操作", "Object"},
    /* 152 */ {"塗りつぶし", "Bucket"},
    /* 153 */ {"グラデーション", "Gradient"},
    /* 154 */ {"移動", "Move"},
    /* 155 */ {"回転", "Rotation"},
    /* 156 */ {"矩形選択", "Select Rect"},
    /* 157 */ {"楕円選択", "Select Ellipse"},
    /* 158 */ {"多角形選択", "Select Polygon"},
    /* 159 */ {"投げなわ選択", "Select ???"},
    /* 160 */ {"自動選択", "Select Auto"},
    /* 161 */ {"色域選択", "Select Range"},
    /* 162 */ {"スポイト", "Spoit"},
    /* 163 */ {"定規", "Ruler"},
    /* 164 */ {"手のひら", "Hand"},
    /* 165 */ {"手のひら (回転)", "Hand (Rotation)"},
    /* 166 */ {"拡大表示", "Zoom In"},
    /* 167 */ {"縮小表示", "Zoom Out"},
    /* 168 */ {"拡大縮小", "Stretch"},
    /* 169 */ {"拡大縮小 (位置固定)", "Stretch (Fixed Position)"},
    /* 170 */ {"クリップボードに書き込めませんでした", "Could not write to the Clipboard"},
    /* 171 */ {"画像が大きすぎてクリップボードに置けません", "Image too large for the Clipboard"},
    /* 172 */ {"印刷できませんでした", "Could not print"},
    /* 173 */
    {"ほかの処理を実行中なので、終わってからやり直してください",
     "Another operation is running; try again when it has finished"},
    /* 174 */ {"メモリが足りません", "Not enough memory"},
    /* 175 */ {"スキャナが見つかりません", "No scanner was found"},
    /* 176 */
    {"この文書の XML 部分 (.kel) とバイナリ部分 (.kelbin) は別々の保存のものです。内容が合っていないかもしれません",
     "The XML part (.kel) and the binary part (.kelbin) of this document come from different saves; they may not "
     "match"},
    /* 177 */
    {"次のレイヤーのデータが壊れているか欠けています。読めたところまでを開きました:",
     "The data of these layers is damaged or missing; what could be read was opened:"},
    /* 178 */
    {"スクリプトの実行中です。終わってからやり直してください", "A script is running; try again when it has finished"},
    /* 179 */
    {"スクリプトが見つからないので、一覧から外しました", "The script was not found and has been taken off the list"},
    /* 180 */ {"レイヤーは 64 枚までです。これ以上追加できません", "A document holds at most 64 layers; no more can be added"},
    /* 181 */
    {"画像のない画像オブジェクトは壊れているので、外して開きました",
     "Image objects without their picture are damaged and were left out"},
    /* 182 */
    {"この文書の XML 部分 (.kel) とバイナリ部分 (.kelbin) は別々の保存のものですが、そろった版が見つかりました。その版に戻して開きますか？",
     "The XML part (.kel) and the binary part (.kelbin) of this document come from different saves, but a whole "
     "version was found. Open that version instead?"},
    /* 183 */
    {"保存先はふつうのファイルではないので、保存できません", "The target is not an ordinary file; nothing was saved"},
    /* 184 */
    {"起動中の kelpad に届かないので、こちらで開きます", "The running kelpad could not be reached, so this one opens"},
    /* 185 */
    {"起動中の kelpad が応答しないので、こちらで開きます", "The running kelpad did not answer, so this one opens"},
    /* 186 */
    {"設定ファイルを最後まで読めませんでした。読めなかった設定を失わないよう、このファイルは書き換えずに残します。"
     "直すか削除すると、次の起動から設定がまた保存されます",
     "The settings file could not be read to its end. So that the settings it could not read are not lost, it is "
     "kept as it is and not written; once it is mended or removed, settings are saved again from the next start"},
    /* 187 */
    {"文書のレイヤーは 64 枚までなので、それより上のレイヤーは外して開きました。外したレイヤーの数:",
     "A document holds at most 64 layers, so the layers above the 64th were left out. Layers left out:"},
    /* 188 */
    {"このファイルのレイヤーは読めなかったので、統合された画像を 1 枚のレイヤーとして開きました",
     "The layers of this file could not be read, so its merged picture was opened as one layer"},
    /* 189 */
    {"ベクトルレイヤーのオブジェクトは 1024 個までなので、それより後のオブジェクトは外して開きました。外したオブジェクトの数:",
     "A vector layer holds at most 1024 objects, so the objects after the 1024th were left out. Objects left out:"},
    /* 190 */ {"ブラシセットのファイルを保存できませんでした:", "The brush set files could not be saved:"},
    /* 191 */ {"パレットファイルを保存できませんでした。", "The palette files could not be saved."},
    /* 192 */ {"テクスチャのファイルが見つかりません", "The texture file was not found"},
};

}  // namespace

// Looks the text up anew at each call, so a change of the language setting takes effect with the
// next call and needs no reload here; a caller that has kept an earlier pointer still holds the
// former language. The result points to a string literal, which lives as long as the program: the
// caller neither frees nor changes it, and may keep it without a copy. The id is one byte, so the
// table can't usefully grow past 256 rows, and a caller that computes an id has to stay in that
// range before its cast.
const char* GetUIText(uint8_t id)
{
    // Read as a signed byte, a setting of 255 becomes -1 and falls to the lower bound test below
    // instead of passing as a large number. The value is copied into a local first, so the test
    // and the table access use the same language even if the setting were to change between them.
    int language = static_cast<int8_t>(GetEngineEnv().language);
    // Both indexes are checked before the table is touched. The id is unsigned and needs the upper
    // bound alone, with kUITextCount itself the first one refused; for the language just 0 and 1
    // pass, so a setting of 2 turns all texts empty. The answer is an empty string and not null
    // because callers use it directly: SnapStatusText, for one, makes a std::string from it, which
    // a null pointer would make undefined.
    if (id >= kUITextCount || language < 0 || language > 1) return "";
    // Column 0 is Japanese and column 1 English: id 174 with language 1 gives "Not enough memory".
    // The text comes back exactly as stored. Several rows are pieces of a longer message, such as
    // 72, which starts with a space in English, or 177, which ends in a colon, so their spacing
    // and punctuation matter to what is joined to them. Rows 106 and 107 carry menu markup, an
    // ampersand for the access key and a tab before the shortcut.
    return kTexts[id][language];
}

// Gives the document code its words as functions instead of finished strings. The language is
// therefore looked up when a word is asked for and not when this runs, and one call is enough even
// if the user changes the language later. It belongs in the start-up, ahead of work that may need
// either text, because the two hooks get nothing from this table until it has run.
void InstallDocumentTexts()
{
    // The lambda captures nothing, so the installed function depends on no object that could be
    // destroyed before it is called. It returns the same kind of pointer as GetUIText, valid for
    // the whole run.
    InstallLayerCaption([] { return GetUIText(kTextLayer); });
    // This text is wanted just when memory has run out. The lookup suits that, as it builds no
    // string and only returns a pointer into the constant table. The scan code shows the same id
    // for its own shortage, so rewording the row changes both messages.
    InstallNoMemoryText([] { return GetUIText(kTextNoMemory); });
}

}  // namespace vorn
