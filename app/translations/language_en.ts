<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>QTmodule</name>
    <message>
        <source>Kestrane</source>
        <translation>Kestrane</translation>
    </message>
    <message>
        <source>通讯收发</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>SOR</source>
        <translation>SOR</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>量程：</source>
        <translation>Range:</translation>
    </message>
    <message>
        <source>波长：</source>
        <translation>Wavelength:</translation>
    </message>
    <message>
        <source>显示脉宽：</source>
        <translation>Displayed pulse width:</translation>
    </message>
    <message>
        <source>实际脉宽：</source>
        <translation>Actual pulse width:</translation>
    </message>
    <message>
        <source>平均时间：</source>
        <translation>Averaging time:</translation>
    </message>
    <message>
        <source>停止测量时已运行时间：</source>
        <translation>Time run when stopped:</translation>
    </message>
    <message>
        <source>总点数：</source>
        <translation>Total points:</translation>
    </message>
    <message>
        <source>起始功率：</source>
        <translation>Start power:</translation>
    </message>
    <message>
        <source>保存时间：</source>
        <translation>Time saved:</translation>
    </message>
    <message>
        <source>SOR文件版本号：</source>
        <translation>SOR file version:</translation>
    </message>
    <message>
        <source>折射率：</source>
        <translation>Refractive index:</translation>
    </message>
    <message>
        <source>回散系数：</source>
        <translation>Backscatter coefficient:</translation>
    </message>
    <message>
        <source>非反射门限：</source>
        <translation>Non-reflective threshold:</translation>
    </message>
    <message>
        <source>反射门限：</source>
        <translation>Reflective threshold:</translation>
    </message>
    <message>
        <source>结束门限：</source>
        <translation>End threshold:</translation>
    </message>
    <message>
        <source>点间距：</source>
        <translation>Point spacing:</translation>
    </message>
    <message>
        <source>语言：</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>长度单位：</source>
        <translation>Length unit:</translation>
    </message>
    <message>
        <source>事件个数：</source>
        <translation>Number of events:</translation>
    </message>
    <message>
        <source>结束事件序号：</source>
        <translation>End event number:</translation>
    </message>
    <message>
        <source>总损耗：</source>
        <translation>Total loss:</translation>
    </message>
    <message>
        <source>全局衰减系数：</source>
        <translation>Overall attenuation coefficient:</translation>
    </message>
    <message>
        <source>光纤长度：</source>
        <translation>Fiber length:</translation>
    </message>
    <message>
        <source>鬼影个数：</source>
        <translation>Number of ghosts:</translation>
    </message>
    <message>
        <source>鬼影起始：</source>
        <translation>Ghost start:</translation>
    </message>
    <message>
        <source>鬼影类型：</source>
        <translation>Ghost type:</translation>
    </message>
    <message>
        <source>光缆标识：</source>
        <translation>Cable ID:</translation>
    </message>
    <message>
        <source>光纤标识：</source>
        <translation>Fiber ID:</translation>
    </message>
    <message>
        <source>始端位置A:</source>
        <translation>Start location A:</translation>
    </message>
    <message>
        <source>终端位置B:</source>
        <translation>End location B:</translation>
    </message>
    <message>
        <source>厂商：</source>
        <translation>Supplier:</translation>
    </message>
    <message>
        <source>模块型号：</source>
        <translation>Module model:</translation>
    </message>
    <message>
        <source>模块序列号：</source>
        <translation>Module serial number:</translation>
    </message>
    <message>
        <source>模块软件版本号：</source>
        <translation>Module software version:</translation>
    </message>
    <message>
        <source>模块算法版本号：</source>
        <translation>Module algorithm version:</translation>
    </message>
    <message>
        <source>NO.</source>
        <translation>NO.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Dis./Len.(km)</source>
        <translation>Dis./Len.(km)</translation>
    </message>
    <message>
        <source>Loss（dB）</source>
        <translation>Loss（dB）</translation>
    </message>
    <message>
        <source>Ref.（dB）</source>
        <translation>Ref.（dB）</translation>
    </message>
    <message>
        <source>Atten.(dB/km)</source>
        <translation>Atten.(dB/km)</translation>
    </message>
    <message>
        <source>C.Loss(dB)</source>
        <translation>C.Loss(dB)</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>OTDR</source>
        <translation>OTDR</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>START</source>
        <translation>START</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>SAVE</translation>
    </message>
    <message>
        <source>Connect
module</source>
        <translation>Connect
module</translation>
    </message>
    <message>
        <source>Range distance</source>
        <translation>Range distance</translation>
    </message>
    <message>
        <source>Pulse width</source>
        <translation>Pulse width</translation>
    </message>
    <message>
        <source>Measuring time</source>
        <translation>Measuring time</translation>
    </message>
    <message>
        <source>Wavelength</source>
        <translation>Wavelength</translation>
    </message>
    <message>
        <source>Measuring mode</source>
        <translation>Measuring mode</translation>
    </message>
    <message>
        <source>IOR</source>
        <translation>IOR</translation>
    </message>
    <message>
        <source>Loss threshold</source>
        <translation>Loss threshold</translation>
    </message>
    <message>
        <source>Ref. threshold</source>
        <translation>Ref. threshold</translation>
    </message>
    <message>
        <source>Scatter coefficient</source>
        <translation>Scatter coefficient</translation>
    </message>
    <message>
        <source>End threshold</source>
        <translation>End threshold</translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation>Accuracy</translation>
    </message>
    <message>
        <source>Ghost</source>
        <translation>Ghost</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Fiber Length</source>
        <translation>Fiber Length</translation>
    </message>
    <message>
        <source>Total Loss</source>
        <translation>Total Loss</translation>
    </message>
    <message>
        <source>Measuring data</source>
        <translation>Measuring date</translation>
    </message>
    <message>
        <source>A-B Dis.</source>
        <translation>A-B Dis.</translation>
    </message>
    <message>
        <source>A-B Atten.</source>
        <translation>A-B Atten.</translation>
    </message>
    <message>
        <source>A-B (dB/km)</source>
        <translation>A-B (dB/km)</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Command panel</source>
        <translation>Command panel</translation>
    </message>
    <message>
        <source>IP config</source>
        <translation>IP config</translation>
    </message>
    <message>
        <source>a</source>
        <translation>a</translation>
    </message>
    <message>
        <source>Updata OTDR module</source>
        <translation>Update OTDR module</translation>
    </message>
    <message>
        <source>About OTDR module</source>
        <translation>About OTDR module</translation>
    </message>
    <message>
        <source>Connect to...</source>
        <translation>Connect to...</translation>
    </message>
    <message>
        <source>Select protocol</source>
        <translation>Select protocol</translation>
    </message>
    <message>
        <source>Test mode</source>
        <translation>Test mode</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>Effective after restart</source>
        <translation>Effective after restart</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>USB mode</source>
        <translation>USB mode</translation>
    </message>
</context>
</TS>
