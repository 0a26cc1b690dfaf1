<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>About</name>
    <message>
        <source>Soft information</source>
        <translation>软件信息</translation>
    </message>
    <message>
        <source>Kestrane v0.0.1.2</source>
        <translation>Kestrane v0.0.1.2</translation>
    </message>
</context>
<context>
    <name>Dialog_AboutBORV</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Maker name:</source>
        <translation>厂商名称：</translation>
    </message>
    <message>
        <source>Module name:</source>
        <translation>模块名称：</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>备注：</translation>
    </message>
    <message>
        <source>Serial number:</source>
        <translation>序列号：</translation>
    </message>
    <message>
        <source>MAC address:</source>
        <translation>MAC地址：</translation>
    </message>
    <message>
        <source>Solfware verious:</source>
        <translation>软件版本：</translation>
    </message>
    <message>
        <source>Calibration date:</source>
        <translation>校准日期：</translation>
    </message>
    <message>
        <source>Series number:</source>
        <translation>系列号：</translation>
    </message>
    <message>
        <source>Upgrade module version:</source>
        <translation>升级模块版本：</translation>
    </message>
    <message>
        <source>Mcu version</source>
        <translation>MCU版本</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>IP地址：</translation>
    </message>
    <message>
        <source>Netmask:</source>
        <translation>子网掩码：</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>网关：</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Manufacturer:</source>
        <translation>制造商：</translation>
    </message>
    <message>
        <source>Module type:</source>
        <translation>模块类型：</translation>
    </message>
    <message>
        <source>Hardware version:</source>
        <translation>硬件版本：</translation>
    </message>
    <message>
        <source>FPGA version:</source>
        <translation>FPGA版本：</translation>
    </message>
    <message>
        <source>Solfware version:</source>
        <translation>软件版本：</translation>
    </message>
    <message>
        <source>Software version:</source>
        <translation>软件版本：</translation>
    </message>
    <message>
        <source>Date of production:</source>
        <translation>生产日期：</translation>
    </message>
    <message>
        <source>Mcu version:</source>
        <translation>MCU版本：</translation>
    </message>
</context>
<context>
    <name>Dialog_AboutModule</name>
    <message>
        <source>OTDR Module information</source>
        <translation>OTDR模块信息</translation>
    </message>
    <message>
        <source>ModuleSN：</source>
        <translation>模块序列号：</translation>
    </message>
    <message>
        <source>----</source>
        <translation>----</translation>
    </message>
    <message>
        <source>Module verious：</source>
        <translation>模块版本：</translation>
    </message>
    <message>
        <source>IP address：</source>
        <translation>IP地址：</translation>
    </message>
    <message>
        <source>Network mask：</source>
        <translation>子网掩码：</translation>
    </message>
    <message>
        <source>Gateway：</source>
        <translation>网关：</translation>
    </message>
    <message>
        <source>Vlanid：</source>
        <translation>VLAN ID：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Nothing was read from the module yet: these fields come over the serial link. Connect with &quot;UART&quot; or &quot;UART &amp; TCP/IP&quot; to fill them.</source>
        <translation>尚未从模块读取任何信息：这些字段经串口读取。请用“UART”或“UART &amp; TCP/IP”连接以读取。</translation>
    </message>
</context>
<context>
    <name>Dialog_BORV_MeasureParamSet</name>
    <message>
        <source>Measuring parameters setting</source>
        <translation>测量参数设置</translation>
    </message>
    <message>
        <source>Range distance：</source>
        <translation>量程：</translation>
    </message>
    <message>
        <source>Pulse width：</source>
        <translation>脉宽：</translation>
    </message>
    <message>
        <source>Average mode：</source>
        <translation>平均模式：</translation>
    </message>
    <message>
        <source>Ave. Num</source>
        <translation>平均次数</translation>
    </message>
    <message>
        <source>Ave. Time</source>
        <translation>平均时间</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Wavelength：</source>
        <translation>波长：</translation>
    </message>
    <message>
        <source>IOR：</source>
        <translation>折射率：</translation>
    </message>
    <message>
        <source>Loss threshold：</source>
        <translation>损耗门限：</translation>
    </message>
    <message>
        <source>Reflectance Threshold：</source>
        <translation>反射门限：</translation>
    </message>
    <message>
        <source>Backscatter Coefficient：</source>
        <translation>回散系数：</translation>
    </message>
    <message>
        <source>End threshold：</source>
        <translation>结束门限：</translation>
    </message>
    <message>
        <source>Measurement accuracy：</source>
        <translation>测量精度：</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>标准</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The range of Reflectance Threshold is -14.00 ~ -70.00</source>
        <translation>反射门限的范围为 -14.00 ~ -70.00</translation>
    </message>
    <message>
        <source>The range of Backscatter coefficient is -40.00 ~ -90.00</source>
        <translation>回散系数的范围为 -40.00 ~ -90.00</translation>
    </message>
</context>
<context>
    <name>Dialog_Connect</name>
    <message>
        <source>Connect to OTDR module</source>
        <translation>连接OTDR模块</translation>
    </message>
    <message>
        <source>Refresh：</source>
        <translation>刷新：</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Port：</source>
        <translation>端口：</translation>
    </message>
    <message>
        <source>Band rate：</source>
        <translation>波特率：</translation>
    </message>
    <message>
        <source>9600</source>
        <translation>9600</translation>
    </message>
    <message>
        <source>115200</source>
        <translation>115200</translation>
    </message>
    <message>
        <source>Data bits：</source>
        <translation>数据位：</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>Check bits：</source>
        <translation>校验位：</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>偶校验</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>奇校验</translation>
    </message>
    <message>
        <source>Stop bits：</source>
        <translation>停止位：</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>1.5</source>
        <translation>1.5</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>Flow ctrl：</source>
        <translation>流控：</translation>
    </message>
    <message>
        <source>XOn/XOff</source>
        <translation>XOn/XOff</translation>
    </message>
    <message>
        <source>RTS/CTS</source>
        <translation>RTS/CTS</translation>
    </message>
    <message>
        <source>IP address ：</source>
        <translation>IP地址：</translation>
    </message>
    <message>
        <source>127.0.0.1</source>
        <translation>127.0.0.1</translation>
    </message>
    <message>
        <source> Port ：</source>
        <translation>端口：</translation>
    </message>
    <message>
        <source>5000</source>
        <translation>5000</translation>
    </message>
    <message>
        <source>6000</source>
        <translation>6000</translation>
    </message>
    <message>
        <source>                              UART</source>
        <translation>                              UART</translation>
    </message>
    <message>
        <source>                             TCP/IP</source>
        <translation>                             TCP/IP</translation>
    </message>
    <message>
        <source>                            USB TMC</source>
        <translation>                            USB TMC</translation>
    </message>
    <message>
        <source>connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>disconnect</source>
        <translation>断开</translation>
    </message>
    <message>
        <source>ERROR!</source>
        <translation>错误！</translation>
    </message>
    <message>
        <source>Unable to open uart port:</source>
        <translation>无法打开串口：</translation>
    </message>
    <message>
        <source>Unable to open network port</source>
        <translation>无法打开网络端口</translation>
    </message>
    <message>
        <source>Unable to open usb tmc port</source>
        <translation>无法打开USB TMC端口</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>the connection was refused: nothing listens on that port, or it is not the module&apos;s.</source>
        <translation>连接被拒绝：该端口上没有程序在监听，或者它不是模块的端口。</translation>
    </message>
    <message>
        <source>no answer in time: check the address, the cable and any firewall between.</source>
        <translation>在规定时间内无应答：请检查地址、网线以及两者之间的防火墙。</translation>
    </message>
    <message>
        <source>the address was not found.</source>
        <translation>找不到该地址。</translation>
    </message>
    <message>
        <source>this PC has no network path to that address.</source>
        <translation>本机没有通往该地址的网络路径。</translation>
    </message>
    <message>
        <source>the module closed the connection at once.</source>
        <translation>模块立即关闭了连接。</translation>
    </message>
    <message>
        <source>the connection could not be made.</source>
        <translation>无法建立连接。</translation>
    </message>
    <message>
        <source>IP address: empty. An address is four numbers from 0 to 255, such as 192.168.1.10.</source>
        <translation>IP地址：为空。地址由四个0到255之间的数字组成，例如192.168.1.10。</translation>
    </message>
    <message>
        <source>IP address &quot;%1&quot; is wrong: an address is four numbers from 0 to 255, such as 192.168.1.10.</source>
        <translation>IP地址“%1”有误：地址由四个0到255之间的数字组成，例如192.168.1.10。</translation>
    </message>
    <message>
        <source>Port: empty. A port is a number from 1 to 65535.</source>
        <translation>端口：为空。端口是1到65535之间的数字。</translation>
    </message>
    <message>
        <source>Port &quot;%1&quot; is wrong: a port is a number from 1 to 65535.</source>
        <translation>端口“%1”有误：端口是1到65535之间的数字。</translation>
    </message>
    <message>
        <source>Tried %1, port %2: %3</source>
        <translation>尝试连接 %1，端口 %2：%3</translation>
    </message>
    <message>
        <source>No USB-TMC device could be opened. On Linux the module is /dev/usbtmcN, and your user needs the right to open it: see &quot;Device access&quot; in the README.</source>
        <translation>无法打开任何USB-TMC设备。在Linux上模块是/dev/usbtmcN，您的用户需要有打开它的权限：请参阅README中的“Device access”一节。</translation>
    </message>
</context>
<context>
    <name>Dialog_Help</name>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Reset the view:</source>
        <translation>还原视图：</translation>
    </message>
    <message>
        <source>Double click the left mouse button</source>
        <translation>双击鼠标左键</translation>
    </message>
    <message>
        <source>Box to choose amplification:</source>
        <translation>框选放大：</translation>
    </message>
    <message>
        <source>Right mouse click drag</source>
        <translation>按住鼠标右键拖动</translation>
    </message>
    <message>
        <source>Lateral magnification:</source>
        <translation>横向放大：</translation>
    </message>
    <message>
        <source>ctrl + mouse wheel</source>
        <translation>Ctrl + 鼠标滚轮</translation>
    </message>
    <message>
        <source>Longitudinal magnification:</source>
        <translation>纵向放大：</translation>
    </message>
    <message>
        <source>mouse wheel</source>
        <translation>鼠标滚轮</translation>
    </message>
</context>
<context>
    <name>Dialog_SelectModule</name>
    <message>
        <source>Select protocol:</source>
        <translation>选择协议：</translation>
    </message>
    <message>
        <source>Protocol A</source>
        <translation>协议A</translation>
    </message>
    <message>
        <source>Protocol B</source>
        <translation>协议B</translation>
    </message>
    <message>
        <source>Protocol C</source>
        <translation>协议C</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Select protocol</source>
        <translation>选择协议</translation>
    </message>
</context>
<context>
    <name>Dialog_Testmode</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Test mode:</source>
        <translation>测试模式：</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>Circulation</source>
        <translation>循环</translation>
    </message>
    <message>
        <source>File name:</source>
        <translation>文件名：</translation>
    </message>
    <message>
        <source>Serial number:</source>
        <translation>序号：</translation>
    </message>
    <message>
        <source>Automatically save:</source>
        <translation>自动保存：</translation>
    </message>
    <message>
        <source>Measured interval:</source>
        <translation>测量间隔：</translation>
    </message>
    <message>
        <source>Sec</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Null filenames are disallowed</source>
        <translation>文件名不能为空</translation>
    </message>
    <message>
        <source>Special characters are disallowed for file names</source>
        <translation>文件名不能包含特殊字符</translation>
    </message>
</context>
<context>
    <name>Dialog_Wait</name>
    <message>
        <source>Please Wait...</source>
        <translation>请稍候...</translation>
    </message>
    <message>
        <source>waiting...</source>
        <translation>等待中...</translation>
    </message>
    <message>
        <source>Waiting for the OTDR module to reset IP...</source>
        <translation>等待OTDR模块重设IP...</translation>
    </message>
    <message>
        <source>Waiting for the OTDR module to update...</source>
        <translation>等待OTDR模块升级...</translation>
    </message>
    <message>
        <source>Waiting for disconnection...</source>
        <translation>等待断开连接...</translation>
    </message>
    <message>
        <source>Waiting for switching OTDR Module...</source>
        <translation>等待切换OTDR模块...</translation>
    </message>
    <message>
        <source>OTDR module update failed</source>
        <translation>OTDR模块升级失败</translation>
    </message>
    <message>
        <source>Reconnect the OTDR module failed!</source>
        <translation>重新连接OTDR模块失败！</translation>
    </message>
    <message>
        <source>Disconnect the OTDR module successfully!</source>
        <translation>已断开OTDR模块！</translation>
    </message>
    <message>
        <source>Reconnect the OTDR module successfully!</source>
        <translation>已重新连接OTDR模块！</translation>
    </message>
    <message>
        <source>ERROR!</source>
        <translation>错误！</translation>
    </message>
    <message>
        <source>Unable to open network port</source>
        <translation>无法打开网络端口</translation>
    </message>
    <message>
        <source>OTDR module update successfully!
update verious from </source>
        <translation>OTDR模块升级成功！
版本从 </translation>
    </message>
    <message>
        <source> to </source>
        <translation> 到 </translation>
    </message>
    <message>
        <source>OTDR module update failed!
update verious from </source>
        <translation>OTDR模块升级失败！
版本从 </translation>
    </message>
    <message>
        <source>Sending the update file to the OTDR module at %1...</source>
        <translation>正在向地址为 %1 的OTDR模块发送升级文件...</translation>
    </message>
    <message>
        <source>The OTDR module took the new IP address %1,
but this computer cannot reach it over TCP/IP. The serial link stays connected.</source>
        <translation>OTDR模块已使用新的IP地址 %1，
但本机无法通过TCP/IP访问该地址。串口连接保持不变。</translation>
    </message>
    <message>
        <source>This computer cannot reach the OTDR module at %1 over TCP/IP.
The serial link stays connected.</source>
        <translation>本机无法通过TCP/IP访问地址为 %1 的OTDR模块。
串口连接保持不变。</translation>
    </message>
</context>
<context>
    <name>FileStore</name>
    <message>
        <source>cannot be read from disk</source>
        <translation>无法从磁盘读取</translation>
    </message>
    <message>
        <source>not an SOR file</source>
        <translation>不是SOR文件</translation>
    </message>
    <message>
        <source>an SR-4731 version 1 file, which this program does not read</source>
        <translation>SR-4731 第1版文件，本程序不读取此类文件</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <source>the file is cut short: %1 holds %2 of its %3 bytes</source>
        <translation>文件不完整：%1 只有其 %3 字节中的 %2 字节</translation>
    </message>
    <message>
        <source>the file is cut short: %1 holds %2 of its %3 points</source>
        <translation>文件不完整：%1 只有其 %3 个数据点中的 %2 个</translation>
    </message>
    <message>
        <source>The checksum of %1 does not match its contents (stored %2, computed %3): the file may be damaged. It is shown as read.</source>
        <translation>%1 的校验和与文件内容不符（存储值 %2，计算值 %3）：文件可能已损坏。已按读取的内容显示。</translation>
    </message>
    <message>
        <source>The checksum of the result file received from the module does not match its contents (stored %1, computed %2): the file may be damaged. It is shown as read.</source>
        <translation>从模块接收的结果文件的校验和与文件内容不符（存储值 %1，计算值 %2）：文件可能已损坏。已按读取的内容显示。</translation>
    </message>
    <message>
        <source>Cannot save %1</source>
        <translation>无法保存 %1</translation>
    </message>
    <message>
        <source>open file</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>all file(*.*)</source>
        <translation>所有文件(*.*)</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>(*.sor*)</source>
        <translation>(*.sor*)</translation>
    </message>
    <message>
        <source>updata file(*.bin*)</source>
        <translation>升级文件(*.bin*)</translation>
    </message>
    <message>
        <source>the TFTP client could not be started</source>
        <translation>无法启动TFTP客户端</translation>
    </message>
    <message>
        <source>the TFTP client gave no result</source>
        <translation>TFTP客户端没有给出结果</translation>
    </message>
</context>
<context>
    <name>IP_Config</name>
    <message>
        <source>Configure IP</source>
        <translation>配置IP</translation>
    </message>
    <message>
        <source>   IP address：</source>
        <translation>IP地址：</translation>
    </message>
    <message>
        <source>  Network mask：</source>
        <translation>子网掩码：</translation>
    </message>
    <message>
        <source>  Gateway：</source>
        <translation>网关：</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The IP address is incomplete.</source>
        <translation>IP地址不完整。</translation>
    </message>
    <message>
        <source>The network mask is incomplete.</source>
        <translation>子网掩码不完整。</translation>
    </message>
    <message>
        <source>The gateway is incomplete.</source>
        <translation>网关不完整。</translation>
    </message>
</context>
<context>
    <name>MeasureParamsSet</name>
    <message>
        <source>Measuring parameters setting</source>
        <translation>测量参数设置</translation>
    </message>
    <message>
        <source>Range distance：</source>
        <translation>量程：</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Pulse width：</source>
        <translation>脉宽：</translation>
    </message>
    <message>
        <source>Measuring time：</source>
        <translation>测量时间：</translation>
    </message>
    <message>
        <source>15s</source>
        <translation>15s</translation>
    </message>
    <message>
        <source>30s</source>
        <translation>30s</translation>
    </message>
    <message>
        <source>60s</source>
        <translation>60s</translation>
    </message>
    <message>
        <source>90s</source>
        <translation>90s</translation>
    </message>
    <message>
        <source>120s</source>
        <translation>120s</translation>
    </message>
    <message>
        <source>180s</source>
        <translation>180s</translation>
    </message>
    <message>
        <source>Wavelength：</source>
        <translation>波长：</translation>
    </message>
    <message>
        <source>Measuring mode：</source>
        <translation>测量模式：</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>平均</translation>
    </message>
    <message>
        <source>Real time</source>
        <translation>实时</translation>
    </message>
    <message>
        <source>IOR：</source>
        <translation>折射率：</translation>
    </message>
    <message>
        <source>Backscatter Coefficient：</source>
        <translation>回散系数：</translation>
    </message>
    <message>
        <source>Loss threshold：</source>
        <translation>损耗门限：</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;0.00 = Auto Set &lt;/p&gt;&lt;p&gt;0.01 ~ 9.99&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;0.00 = 自动设置 &lt;/p&gt;&lt;p&gt;0.01 ~ 9.99&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Reflectance Threshold：</source>
        <translation>反射门限：</translation>
    </message>
    <message>
        <source>Ghost：</source>
        <translation>鬼影：</translation>
    </message>
    <message>
        <source>Not check</source>
        <translation>不检测</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>检测</translation>
    </message>
    <message>
        <source>End threshold：</source>
        <translation>结束门限：</translation>
    </message>
    <message>
        <source>Measurement accuracy：</source>
        <translation>测量精度：</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>标准</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The range of Reflectance Threshold is -10.00 ~ -80.00</source>
        <translation>反射门限的范围为 -10.00 ~ -80.00</translation>
    </message>
    <message>
        <source>The range of Backscatter coefficient is -40.00 ~ -100.00</source>
        <translation>回散系数的范围为 -40.00 ~ -100.00</translation>
    </message>
</context>
<context>
    <name>QTmodule</name>
    <message>
        <source>Auto-save failed: %1</source>
        <translation>自动保存失败：%1</translation>
    </message>
    <message>
        <source>No file for this cycle: %1</source>
        <translation>本周期无文件：%1</translation>
    </message>
    <message>
        <source>Kestrane</source>
        <translation>Kestrane</translation>
    </message>
    <message>
        <source>通讯收发</source>
        <translation>通讯收发</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>发送</translation>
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
        <translation>量程：</translation>
    </message>
    <message>
        <source>波长：</source>
        <translation>波长：</translation>
    </message>
    <message>
        <source>显示脉宽：</source>
        <translation>显示脉宽：</translation>
    </message>
    <message>
        <source>实际脉宽：</source>
        <translation>实际脉宽：</translation>
    </message>
    <message>
        <source>平均时间：</source>
        <translation>平均时间：</translation>
    </message>
    <message>
        <source>停止测量时已运行时间：</source>
        <translation>停止测量时已运行时间：</translation>
    </message>
    <message>
        <source>总点数：</source>
        <translation>总点数：</translation>
    </message>
    <message>
        <source>起始功率：</source>
        <translation>起始功率：</translation>
    </message>
    <message>
        <source>保存时间：</source>
        <translation>保存时间：</translation>
    </message>
    <message>
        <source>SOR文件版本号：</source>
        <translation>SOR文件版本号：</translation>
    </message>
    <message>
        <source>折射率：</source>
        <translation>折射率：</translation>
    </message>
    <message>
        <source>回散系数：</source>
        <translation>回散系数：</translation>
    </message>
    <message>
        <source>非反射门限：</source>
        <translation>非反射门限：</translation>
    </message>
    <message>
        <source>反射门限：</source>
        <translation>反射门限：</translation>
    </message>
    <message>
        <source>结束门限：</source>
        <translation>结束门限：</translation>
    </message>
    <message>
        <source>点间距：</source>
        <translation>点间距：</translation>
    </message>
    <message>
        <source>语言：</source>
        <translation>语言：</translation>
    </message>
    <message>
        <source>长度单位：</source>
        <translation>长度单位：</translation>
    </message>
    <message>
        <source>事件个数：</source>
        <translation>事件个数：</translation>
    </message>
    <message>
        <source>结束事件序号：</source>
        <translation>结束事件序号：</translation>
    </message>
    <message>
        <source>总损耗：</source>
        <translation>总损耗：</translation>
    </message>
    <message>
        <source>全局衰减系数：</source>
        <translation>全局衰减系数：</translation>
    </message>
    <message>
        <source>光纤长度：</source>
        <translation>光纤长度：</translation>
    </message>
    <message>
        <source>鬼影个数：</source>
        <translation>鬼影个数：</translation>
    </message>
    <message>
        <source>鬼影起始：</source>
        <translation>鬼影起始：</translation>
    </message>
    <message>
        <source>鬼影类型：</source>
        <translation>鬼影类型：</translation>
    </message>
    <message>
        <source>光缆标识：</source>
        <translation>光缆标识：</translation>
    </message>
    <message>
        <source>光纤标识：</source>
        <translation>光纤标识：</translation>
    </message>
    <message>
        <source>始端位置A:</source>
        <translation>始端位置A:</translation>
    </message>
    <message>
        <source>终端位置B:</source>
        <translation>终端位置B:</translation>
    </message>
    <message>
        <source>厂商：</source>
        <translation>厂商：</translation>
    </message>
    <message>
        <source>模块型号：</source>
        <translation>模块型号：</translation>
    </message>
    <message>
        <source>模块序列号：</source>
        <translation>模块序列号：</translation>
    </message>
    <message>
        <source>模块软件版本号：</source>
        <translation>模块软件版本号：</translation>
    </message>
    <message>
        <source>模块算法版本号：</source>
        <translation>模块算法版本号：</translation>
    </message>
    <message>
        <source>NO.</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Dis./Len.(km)</source>
        <translation>距离/长度(km)</translation>
    </message>
    <message>
        <source>Loss（dB）</source>
        <translation>损耗（dB）</translation>
    </message>
    <message>
        <source>Ref.（dB）</source>
        <translation>反射（dB）</translation>
    </message>
    <message>
        <source>Atten.(dB/km)</source>
        <translation>衰减(dB/km)</translation>
    </message>
    <message>
        <source>C.Loss(dB)</source>
        <translation>累计损耗(dB)</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>协议</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>OTDR</source>
        <translation>OTDR</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>START</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Connect
module</source>
        <translation>连接
模块</translation>
    </message>
    <message>
        <source>Range distance</source>
        <translation>量程</translation>
    </message>
    <message>
        <source>Pulse width</source>
        <translation>脉宽</translation>
    </message>
    <message>
        <source>Measuring time</source>
        <translation>测量时间</translation>
    </message>
    <message>
        <source>Wavelength</source>
        <translation>波长</translation>
    </message>
    <message>
        <source>Measuring mode</source>
        <translation>测量模式</translation>
    </message>
    <message>
        <source>IOR</source>
        <translation>折射率</translation>
    </message>
    <message>
        <source>Loss threshold</source>
        <translation>损耗门限</translation>
    </message>
    <message>
        <source>Ref. threshold</source>
        <translation>反射门限</translation>
    </message>
    <message>
        <source>Scatter coefficient</source>
        <translation>散射系数</translation>
    </message>
    <message>
        <source>End threshold</source>
        <translation>结束门限</translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation>精度</translation>
    </message>
    <message>
        <source>Ghost</source>
        <translation>鬼影</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Fiber Length</source>
        <translation>光纤长度</translation>
    </message>
    <message>
        <source>Total Loss</source>
        <translation>总损耗</translation>
    </message>
    <message>
        <source>Measuring data</source>
        <translation>测量日期</translation>
    </message>
    <message>
        <source>A-B Dis.</source>
        <translation>A-B距离</translation>
    </message>
    <message>
        <source>A-B Atten.</source>
        <translation>A-B损耗</translation>
    </message>
    <message>
        <source>A-B (dB/km)</source>
        <translation>A-B衰减(dB/km)</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>2</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>2</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Command panel</source>
        <translation>命令面板</translation>
    </message>
    <message>
        <source>IP config</source>
        <translation>IP设置</translation>
    </message>
    <message>
        <source>a</source>
        <translation>a</translation>
    </message>
    <message>
        <source>Updata OTDR module</source>
        <translation>升级OTDR模块</translation>
    </message>
    <message>
        <source>About OTDR module</source>
        <translation>关于OTDR模块</translation>
    </message>
    <message>
        <source>Connect to...</source>
        <translation>连接...</translation>
    </message>
    <message>
        <source>Select protocol</source>
        <translation>选择协议</translation>
    </message>
    <message>
        <source>Test mode</source>
        <translation>测试模式</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>Effective after restart</source>
        <translation>重启后生效</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英文</translation>
    </message>
    <message>
        <source>USB mode</source>
        <translation>USB模式</translation>
    </message>
    <message>
        <source>测量设置</source>
        <translation>测量设置</translation>
    </message>
    <message>
        <source>开始/停止测量</source>
        <translation>开始/停止测量</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>设置模式/查询模式</source>
        <translation>设置模式/查询模式</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>设置/查询当前波长</source>
        <translation>设置/查询当前波长</translation>
    </message>
    <message>
        <source>1310nm</source>
        <translation>1310nm</translation>
    </message>
    <message>
        <source>1550nm</source>
        <translation>1550nm</translation>
    </message>
    <message>
        <source>设置/查询平均模式</source>
        <translation>设置/查询平均模式</translation>
    </message>
    <message>
        <source>平均次数</source>
        <translation>平均次数</translation>
    </message>
    <message>
        <source>平均时间</source>
        <translation>平均时间</translation>
    </message>
    <message>
        <source>自动设置</source>
        <translation>自动设置</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;平均次数&lt;/p&gt;&lt;p&gt;范围1~9999&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;平均次数&lt;/p&gt;&lt;p&gt;范围1~9999&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>设置/查询测量参数</source>
        <translation>设置/查询测量参数</translation>
    </message>
    <message>
        <source>Distance range mode</source>
        <translation>量程模式</translation>
    </message>
    <message>
        <source>手动</source>
        <translation>手动</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Distance range</source>
        <translation>量程</translation>
    </message>
    <message>
        <source>5km</source>
        <translation>5km</translation>
    </message>
    <message>
        <source>10km</source>
        <translation>10km</translation>
    </message>
    <message>
        <source>25km</source>
        <translation>25km</translation>
    </message>
    <message>
        <source>50km</source>
        <translation>50km</translation>
    </message>
    <message>
        <source>100km</source>
        <translation>100km</translation>
    </message>
    <message>
        <source>200km</source>
        <translation>200km</translation>
    </message>
    <message>
        <source>250km</source>
        <translation>250km</translation>
    </message>
    <message>
        <source>400km</source>
        <translation>400km</translation>
    </message>
    <message>
        <source>Pulse width mode</source>
        <translation>脉宽模式</translation>
    </message>
    <message>
        <source>10ns</source>
        <translation>10ns</translation>
    </message>
    <message>
        <source>30ns</source>
        <translation>30ns</translation>
    </message>
    <message>
        <source>100ns</source>
        <translation>100ns</translation>
    </message>
    <message>
        <source>300ns</source>
        <translation>300ns</translation>
    </message>
    <message>
        <source>1us</source>
        <translation>1us</translation>
    </message>
    <message>
        <source>3us</source>
        <translation>3us</translation>
    </message>
    <message>
        <source>10us</source>
        <translation>10us</translation>
    </message>
    <message>
        <source>20us</source>
        <translation>20us</translation>
    </message>
    <message>
        <source>Sampling mode</source>
        <translation>采样模式</translation>
    </message>
    <message>
        <source>标准精度</source>
        <translation>标准精度</translation>
    </message>
    <message>
        <source>高精度</source>
        <translation>高精度</translation>
    </message>
    <message>
        <source>设置/查询线性近似方法</source>
        <translation>设置/查询线性近似方法</translation>
    </message>
    <message>
        <source>2PA</source>
        <translation>2PA</translation>
    </message>
    <message>
        <source>LSA</source>
        <translation>LSA</translation>
    </message>
    <message>
        <source>设置/查询熔接损耗阈值</source>
        <translation>设置/查询熔接损耗阈值</translation>
    </message>
    <message>
        <source>范围0.01~9.99，精度0.01dB</source>
        <translation>范围0.01~9.99，精度0.01dB</translation>
    </message>
    <message>
        <source>设置/查询反射阈值</source>
        <translation>设置/查询反射阈值</translation>
    </message>
    <message>
        <source>范围-70~-14，精度0.1dB</source>
        <translation>范围-70~-14，精度0.1dB</translation>
    </message>
    <message>
        <source>设置/查询结束阈值</source>
        <translation>设置/查询结束阈值</translation>
    </message>
    <message>
        <source>范围1~99，精度1dB</source>
        <translation>范围1~99，精度1dB</translation>
    </message>
    <message>
        <source>设置/查询折射率</source>
        <translation>设置/查询折射率</translation>
    </message>
    <message>
        <source>范围1.400000~1.699999</source>
        <translation>范围1.400000~1.699999</translation>
    </message>
    <message>
        <source>设置/查询散射系数</source>
        <translation>设置/查询散射系数</translation>
    </message>
    <message>
        <source>范围-90.00~-40.00，精度0.01dB</source>
        <translation>范围-90.00~-40.00，精度0.01dB</translation>
    </message>
    <message>
        <source>查询采样点数和点间距</source>
        <translation>查询采样点数和点间距</translation>
    </message>
    <message>
        <source>- -</source>
        <translation>- -</translation>
    </message>
    <message>
        <source>文件设置</source>
        <translation>文件设置</translation>
    </message>
    <message>
        <source>设置/查询SOR包含的存储内容</source>
        <translation>设置/查询SOR包含的存储内容</translation>
    </message>
    <message>
        <source>只存储事件数据</source>
        <translation>只存储事件数据</translation>
    </message>
    <message>
        <source>只存储波形数据</source>
        <translation>只存储波形数据</translation>
    </message>
    <message>
        <source>事件和波形数据都存储</source>
        <translation>事件和波形数据都存储</translation>
    </message>
    <message>
        <source>获取SOR文件</source>
        <translation>获取SOR文件</translation>
    </message>
    <message>
        <source>--</source>
        <translation>--</translation>
    </message>
    <message>
        <source>Data flag</source>
        <translation>数据标志</translation>
    </message>
    <message>
        <source>BC(Installation)</source>
        <translation>BC(安装)</translation>
    </message>
    <message>
        <source>RC(Repair)</source>
        <translation>RC(维修)</translation>
    </message>
    <message>
        <source>OT(Other)</source>
        <translation>OT(其他)</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>设置/查询当前日期，时间以及全球时差</source>
        <translation>设置/查询当前日期，时间以及全球时差</translation>
    </message>
    <message>
        <source>年月日</source>
        <translation>年月日</translation>
    </message>
    <message>
        <source>时分秒</source>
        <translation>时分秒</translation>
    </message>
    <message>
        <source>H:mm:ss</source>
        <translation>H:mm:ss</translation>
    </message>
    <message>
        <source>时区</source>
        <translation>时区</translation>
    </message>
    <message>
        <source>设置/查询网络参数</source>
        <translation>设置/查询网络参数</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>192.168.1.0</source>
        <translation>192.168.1.0</translation>
    </message>
    <message>
        <source>Port number</source>
        <translation>端口号</translation>
    </message>
    <message>
        <source>8888</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>8888</translation>
    </message>
    <message>
        <source>Netmask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>255.255.255.0</source>
        <translation>255.255.255.0</translation>
    </message>
    <message>
        <source>Geteway</source>
        <translation>网关</translation>
    </message>
    <message>
        <source>192.168.0.1</source>
        <translation>192.168.0.1</translation>
    </message>
    <message>
        <source>获取OTDR模块的系统信息</source>
        <translation>获取OTDR模块的系统信息</translation>
    </message>
    <message>
        <source>设置/查询TCP连接超时事件</source>
        <translation>设置/查询TCP连接超时事件</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;TCP连接超时时间&lt;/p&gt;&lt;p&gt;范围1~7200秒&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;TCP连接超时时间&lt;/p&gt;&lt;p&gt;范围1~7200秒&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>测量结果</source>
        <translation>测量结果</translation>
    </message>
    <message>
        <source>读取自动测量结果</source>
        <translation>读取自动测量结果</translation>
    </message>
    <message>
        <source>读取波形数据</source>
        <translation>读取波形数据</translation>
    </message>
    <message>
        <source>读起始数据所在距离</source>
        <translation>读起始数据所在距离</translation>
    </message>
    <message>
        <source>读结束数据所在距离</source>
        <translation>读结束数据所在距离</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;读取时的间隔点数&lt;/p&gt;&lt;p&gt;0：全部读取。1：跳一个&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;读取时的间隔点数&lt;/p&gt;&lt;p&gt;0：全部读取。1：跳一个&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>可选参数个数</source>
        <translation>可选参数个数</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>读取当前平均次数和时间</source>
        <translation>读取当前平均次数和时间</translation>
    </message>
    <message>
        <source>读取事件</source>
        <translation>读取事件</translation>
    </message>
    <message>
        <source>事件序号</source>
        <translation>事件序号</translation>
    </message>
    <message>
        <source>5点法计算损耗</source>
        <translation>5点法计算损耗</translation>
    </message>
    <message>
        <source>计算反射率</source>
        <translation>计算反射率</translation>
    </message>
    <message>
        <source>事件起始位置。单位米</source>
        <translation>事件起始位置。单位米</translation>
    </message>
    <message>
        <source>峰顶位置，单位米</source>
        <translation>峰顶位置，单位米</translation>
    </message>
    <message>
        <source>2点法计算损耗</source>
        <translation>2点法计算损耗</translation>
    </message>
    <message>
        <source>位置1.单位米</source>
        <translation>位置1.单位米</translation>
    </message>
    <message>
        <source>位置2.单位米</source>
        <translation>位置2.单位米</translation>
    </message>
    <message>
        <source>计算（X1-X2）总损耗</source>
        <translation>计算（X1-X2）总损耗</translation>
    </message>
    <message>
        <source>设置UOD长度（限SOR）</source>
        <translation>设置UOD长度（限SOR）</translation>
    </message>
    <message>
        <source>单位米</source>
        <translation>单位米</translation>
    </message>
    <message>
        <source>事件位置，单位米</source>
        <translation>事件位置，单位米</translation>
    </message>
    <message>
        <source>位置4.单位米</source>
        <translation>位置4.单位米</translation>
    </message>
    <message>
        <source>位置3.单位米</source>
        <translation>位置3.单位米</translation>
    </message>
    <message>
        <source>状态读取</source>
        <translation>状态读取</translation>
    </message>
    <message>
        <source>读取模块当前状态</source>
        <translation>读取模块当前状态</translation>
    </message>
    <message>
        <source>读取上次失败情况的错误代码</source>
        <translation>读取上次失败情况的错误代码</translation>
    </message>
    <message>
        <source>测量中查询当前是否有波形生成</source>
        <translation>测量中查询当前是否有波形生成</translation>
    </message>
    <message>
        <source>内部协议</source>
        <translation>内部协议</translation>
    </message>
    <message>
        <source>设置/查询采样参数</source>
        <translation>设置/查询采样参数</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;采样点数：单相位，跳点时为实际采样点数，保持4的倍数&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;采样点数：单相位，跳点时为实际采样点数，保持4的倍数&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;脉冲间隔&lt;/p&gt;&lt;p&gt;0~65535us&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;脉冲间隔&lt;/p&gt;&lt;p&gt;0~65535us&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>累加计数</source>
        <translation>累加计数</translation>
    </message>
    <message>
        <source>插点倍数</source>
        <translation>插点倍数</translation>
    </message>
    <message>
        <source>1</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>1</translation>
    </message>
    <message>
        <source>4</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>4</translation>
    </message>
    <message>
        <source>8</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>8</translation>
    </message>
    <message>
        <source>16</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>16</translation>
    </message>
    <message>
        <source>32</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>32</translation>
    </message>
    <message>
        <source>64</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>64</translation>
    </message>
    <message>
        <source>跳点倍数</source>
        <translation>跳点倍数</translation>
    </message>
    <message>
        <source>脉宽选择：自己真实脉宽</source>
        <translation>脉宽选择：自己真实脉宽</translation>
    </message>
    <message>
        <source>6</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>6</translation>
    </message>
    <message>
        <source>12</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>12</translation>
    </message>
    <message>
        <source>25</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>25</translation>
    </message>
    <message>
        <source>50</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>50</translation>
    </message>
    <message>
        <source>100</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>100</translation>
    </message>
    <message>
        <source>200</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>200</translation>
    </message>
    <message>
        <source>400</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>400</translation>
    </message>
    <message>
        <source>800</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>800</translation>
    </message>
    <message>
        <source>1600</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>1600</translation>
    </message>
    <message>
        <source>3200</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>3200</translation>
    </message>
    <message>
        <source>6400</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>6400</translation>
    </message>
    <message>
        <source>12800</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>12800</translation>
    </message>
    <message>
        <source>25600</source>
        <extracomment>Read as a number by the program: keep it unchanged.</extracomment>
        <translation>25600</translation>
    </message>
    <message>
        <source>设置/查询APD偏压/LD电压</source>
        <translation>设置/查询APD偏压/LD电压</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;偏压参数，默认38V.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;偏压参数，默认38V.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>驱动电压</source>
        <translation>驱动电压</translation>
    </message>
    <message>
        <source>设置信号链路</source>
        <translation>设置信号链路</translation>
    </message>
    <message>
        <source>短盲区链路时忽略后两个参数</source>
        <translation>短盲区链路时忽略后两个参数</translation>
    </message>
    <message>
        <source>短盲区链路</source>
        <translation>短盲区链路</translation>
    </message>
    <message>
        <source>大盲区链路</source>
        <translation>大盲区链路</translation>
    </message>
    <message>
        <source>大盲区链路第一级REF选择</source>
        <translation>大盲区链路第一级REF选择</translation>
    </message>
    <message>
        <source>4.7K</source>
        <translation>4.7K</translation>
    </message>
    <message>
        <source>47K</source>
        <translation>47K</translation>
    </message>
    <message>
        <source>470K</source>
        <translation>470K</translation>
    </message>
    <message>
        <source>1K</source>
        <translation>1K</translation>
    </message>
    <message>
        <source>第二级放大倍数选择</source>
        <translation>第二级放大倍数选择</translation>
    </message>
    <message>
        <source>1.6倍</source>
        <translation>1.6倍</translation>
    </message>
    <message>
        <source>4倍</source>
        <translation>4倍</translation>
    </message>
    <message>
        <source>读取电压数据</source>
        <translation>读取电压数据</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation>恢复出厂设置</translation>
    </message>
    <message>
        <source>复位整个模块，此条命令不回复</source>
        <translation>复位整个模块，此条命令不回复</translation>
    </message>
    <message>
        <source>获取OTDR模块自测结果</source>
        <translation>获取OTDR模块自测结果</translation>
    </message>
    <message>
        <source>切换OTDR模块的工作模式，复位后有效</source>
        <translation>切换OTDR模块的工作模式，复位后有效</translation>
    </message>
    <message>
        <source>OTDR模式</source>
        <translation>OTDR模式</translation>
    </message>
    <message>
        <source>下载升级模式</source>
        <translation>下载升级模式</translation>
    </message>
    <message>
        <source>下载升级程序，复位后有效</source>
        <translation>下载升级程序，复位后有效</translation>
    </message>
    <message>
        <source>升级数据</source>
        <translation>升级数据</translation>
    </message>
    <message>
        <source>TCP</source>
        <translation>TCP</translation>
    </message>
    <message>
        <source>配置测量参数并启动</source>
        <translation>配置测量参数并启动</translation>
    </message>
    <message>
        <source>控制部分：</source>
        <translation>控制部分：</translation>
    </message>
    <message>
        <source>OTDR模式：空闲</source>
        <translation>OTDR模式：空闲</translation>
    </message>
    <message>
        <source>OTDR模式：平均</source>
        <translation>OTDR模式：平均</translation>
    </message>
    <message>
        <source>OTDR模式：实时</source>
        <translation>OTDR模式：实时</translation>
    </message>
    <message>
        <source>OTDR优化模式</source>
        <translation>OTDR优化模式</translation>
    </message>
    <message>
        <source>禁止数据刷新</source>
        <translation>禁止数据刷新</translation>
    </message>
    <message>
        <source>使能数据刷新</source>
        <translation>使能数据刷新</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设定已经使能数据刷新的平均模式的刷新周期， &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;以及实时模式的测量时间，单位为 ms。当处于平 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;均模式并且禁止数据刷新时，该值无效。刷新周 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;期必须大于 1000ms，不可超过 5s，并且必须是 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;200ms 的整数倍。如果小于 1000，则 OTDR 模块自 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Uint32&lt;/span&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:8.99998pt; color:#000000;&quot;&gt;11 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;动改为 1000；如果超过 5s，则 OTDR 模块自动改 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;为 5s；如果不是 200 的整数倍，则 OTDR 模块自动 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;向上改为 200 的整数倍，即如果设置为 700，则结 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;果是 1000；如果设置为 1050，则结果为 1200；如 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;果设置为 5500，则结果为 5000。 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;刷新次数的计算：如果设置了刷新周期为 2000ms， &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;测试时间为 15s，则 15000/2000 = 7.5，如果刷 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;新 7 次，共需时 14s，那么最后只剩下 1s，时间 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;短于一个刷新周期，有可能会引发实时性的错误。 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;所以 OTDR 只刷新 6 次，最后一次上传的数据就不 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;是刷新数据了，而是全部测试时间里获得的数据。 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;而如果设置刷新周期为 1000ms，测试时间为 15s， &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;则 15000/1000 = 15，将会刷新 14 次，最后一次 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;上传全部数据。 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;也就是：刷新次数=(int)(测试时间/刷新周期)-1 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;注：第一次刷新时由于要获取数据，所以其时间 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;间隔要长于刷新周期，其后的时间间隔就等于刷 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;新周期了&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设定已经使能数据刷新的平均模式的刷新周期， &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;以及实时模式的测量时间，单位为 ms。当处于平 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;均模式并且禁止数据刷新时，该值无效。刷新周 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;期必须大于 1000ms，不可超过 5s，并且必须是 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;200ms 的整数倍。如果小于 1000，则 OTDR 模块自 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Uint32&lt;/span&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:8.99998pt; color:#000000;&quot;&gt;11 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;动改为 1000；如果超过 5s，则 OTDR 模块自动改 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;为 5s；如果不是 200 的整数倍，则 OTDR 模块自动 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;向上改为 200 的整数倍，即如果设置为 700，则结 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;果是 1000；如果设置为 1050，则结果为 1200；如 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;果设置为 5500，则结果为 5000。 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;刷新次数的计算：如果设置了刷新周期为 2000ms， &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;测试时间为 15s，则 15000/2000 = 7.5，如果刷 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;新 7 次，共需时 14s，那么最后只剩下 1s，时间 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;短于一个刷新周期，有可能会引发实时性的错误。 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;所以 OTDR 只刷新 6 次，最后一次上传的数据就不 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;是刷新数据了，而是全部测试时间里获得的数据。 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;而如果设置刷新周期为 1000ms，测试时间为 15s， &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;则 15000/1000 = 15，将会刷新 14 次，最后一次 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;上传全部数据。 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;也就是：刷新次数=(int)(测试时间/刷新周期)-1 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;注：第一次刷新时由于要获取数据，所以其时间 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;间隔要长于刷新周期，其后的时间间隔就等于刷 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;新周期了&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>状态部分：</source>
        <translation>状态部分：</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设定当前测试波长，10 进制编码。根据硬件，支 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;持以下波长：单模 1310，1550，1625 等，详见备 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;注。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设定当前测试波长，10 进制编码。根据硬件，支 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;持以下波长：单模 1310，1550，1625 等，详见备 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;注。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设定当前测试量程，单位为 m。如测量 30km，则 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;其值为 30000。当其值设定为 0 时，表明使用自动 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;测试，此时测试脉宽无须设定。&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;如果用户设定其他量程长度，则 OTDR 模块会向上 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;修改为默认的量程选项。例如，当用户设定量程 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;为 20000 时，即用户希望量程为 20km，但 OTDR &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;并不支持该量程，此时会自动调整为 30km。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设定当前测试量程，单位为 m。如测量 30km，则 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;其值为 30000。当其值设定为 0 时，表明使用自动 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;测试，此时测试脉宽无须设定。&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;如果用户设定其他量程长度，则 OTDR 模块会向上 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;修改为默认的量程选项。例如，当用户设定量程 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;为 20000 时，即用户希望量程为 20km，但 OTDR &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;并不支持该量程，此时会自动调整为 30km。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>0km</source>
        <translation>0km</translation>
    </message>
    <message>
        <source>1km</source>
        <translation>1km</translation>
    </message>
    <message>
        <source>30km</source>
        <translation>30km</translation>
    </message>
    <message>
        <source>60km</source>
        <translation>60km</translation>
    </message>
    <message>
        <source>180km</source>
        <translation>180km</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设定当前测试脉宽，单位为 ns。如脉宽为 2.56us， &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;则其值为 2560。当测试量程为 0 时使用自动测试， &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;该值无须设定。&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;脉宽必须和量程关联起来，一个量程并不是允许 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;使用所有的脉宽。&lt;/span&gt;&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设定当前测试脉宽，单位为 ns。如脉宽为 2.56us， &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;则其值为 2560。当测试量程为 0 时使用自动测试， &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;该值无须设定。&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;脉宽必须和量程关联起来，一个量程并不是允许 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;使用所有的脉宽。&lt;/span&gt;&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>5ns</source>
        <translation>5ns</translation>
    </message>
    <message>
        <source>20ns</source>
        <translation>20ns</translation>
    </message>
    <message>
        <source>40ns</source>
        <translation>40ns</translation>
    </message>
    <message>
        <source>80ns</source>
        <translation>80ns</translation>
    </message>
    <message>
        <source>160ns</source>
        <translation>160ns</translation>
    </message>
    <message>
        <source>320ns</source>
        <translation>320ns</translation>
    </message>
    <message>
        <source>640ns</source>
        <translation>640ns</translation>
    </message>
    <message>
        <source>1.28us</source>
        <translation>1.28us</translation>
    </message>
    <message>
        <source>2.56us</source>
        <translation>2.56us</translation>
    </message>
    <message>
        <source>5.12us</source>
        <translation>5.12us</translation>
    </message>
    <message>
        <source>10.24us</source>
        <translation>10.24us</translation>
    </message>
    <message>
        <source>20.48us</source>
        <translation>20.48us</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设定平均模式测量时间，单位为 ms。如时长为 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;15s，则其值为 15000。如果长于 180s(3min)，则 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;被截取为 180s；如果短于 1000ms，则被截取为 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;1000ms，并且必须保证大于刷新周期，同时是 1000 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;的整数倍。如果小于刷新周期，则被自动修改为 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;刷新周期；如果不是 1000 的整数倍，则向上取为 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;1000 的整数倍。例如当设置为 1500 时，则自动改 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;为 2000 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;如果 OTDR 测量模式设为实时模式，则该值不起作 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;用。实时模式的刷新周期，同时也是它的测量时 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;间，使用的是上面的刷新周期的值。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设定平均模式测量时间，单位为 ms。如时长为 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;15s，则其值为 15000。如果长于 180s(3min)，则 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;被截取为 180s；如果短于 1000ms，则被截取为 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;1000ms，并且必须保证大于刷新周期，同时是 1000 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;的整数倍。如果小于刷新周期，则被自动修改为 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;刷新周期；如果不是 1000 的整数倍，则向上取为 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;1000 的整数倍。例如当设置为 1500 时，则自动改 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;为 2000 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;如果 OTDR 测量模式设为实时模式，则该值不起作 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;用。实时模式的刷新周期，同时也是它的测量时 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;间，使用的是上面的刷新周期的值。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>15s</source>
        <translation>15s</translation>
    </message>
    <message>
        <source>30s</source>
        <translation>30s</translation>
    </message>
    <message>
        <source>60s</source>
        <translation>60s</translation>
    </message>
    <message>
        <source>120s</source>
        <translation>120s</translation>
    </message>
    <message>
        <source>180s</source>
        <translation>180s</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设定光纤的群折射率，使用 32 位浮点数，其值在 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;1 到 2 之间&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设定光纤的群折射率，使用 32 位浮点数，其值在 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;1 到 2 之间&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;单位为 dB。影响到结束事件点，典型值为 5。在 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;本 OTDR 模块中，它被定义为当曲线下降到该值 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;时，后续的事件点被滤除；而不是被定义成当某 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;一事件的插入损耗超过该值时，它被作为光纤链 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Float32&lt;/span&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:8.99998pt; color:#000000;&quot;&gt;13 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;路的结束点。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;单位为 dB。影响到结束事件点，典型值为 5。在 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;本 OTDR 模块中，它被定义为当曲线下降到该值 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;时，后续的事件点被滤除；而不是被定义成当某 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;一事件的插入损耗超过该值时，它被作为光纤链 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;Float32&lt;/span&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:8.99998pt; color:#000000;&quot;&gt;13 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;路的结束点。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;单位为 dB。影响到非反射事件点。当其值设置为 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;0 时，表明使用自动非反射门限。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;单位为 dB。影响到非反射事件点。当其值设置为 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;0 时，表明使用自动非反射门限。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>上位机取消当前测试</source>
        <translation>上位机取消当前测试</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;确定是取消还是终止当前测试。 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;取消测试是完全取消，结束测试进入空闲模式， &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;并把当前获得的数据全部丢弃； &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;终止测试则是停止测试进入空闲模式，以当前获 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;得的数据为基础进行数据处理。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;确定是取消还是终止当前测试。 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;取消测试是完全取消，结束测试进入空闲模式， &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;并把当前获得的数据全部丢弃； &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;终止测试则是停止测试进入空闲模式，以当前获 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;得的数据为基础进行数据处理。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>取消测试</source>
        <translation>取消测试</translation>
    </message>
    <message>
        <source>终止测试</source>
        <translation>终止测试</translation>
    </message>
    <message>
        <source>设置IP信息</source>
        <translation>设置IP信息</translation>
    </message>
    <message>
        <source>127.0.0.1</source>
        <translation>127.0.0.1</translation>
    </message>
    <message>
        <source>查测量状态</source>
        <translation>查测量状态</translation>
    </message>
    <message>
        <source>设置额外测量参数</source>
        <translation>设置额外测量参数</translation>
    </message>
    <message>
        <source>采样精度：低</source>
        <translation>采样精度：低</translation>
    </message>
    <message>
        <source>采样精度：高</source>
        <translation>采样精度：高</translation>
    </message>
    <message>
        <source>鬼影设置：不查找</source>
        <translation>鬼影设置：不查找</translation>
    </message>
    <message>
        <source>鬼影设置：自动排除</source>
        <translation>鬼影设置：自动排除</translation>
    </message>
    <message>
        <source>模块复位周期</source>
        <translation>模块复位周期</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;上位机与 OTDR 模块建立 5000 通信端口的 TCP 连接之后，如果 1min 之内没有数据交 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;换，则 OTDR 模块自动断开连接并复位；当上位机与 OTDR 模块之间未建立 5000 端口的 TCP 连接 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;前，则每 1h 自动复位一次，此时间称为空闲状态下的定时复位周期。上位机可以使用该命令来 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设置此复位周期。&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;以分钟为单位的复位周期，最小 1min，最大 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;0x2222222min&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;上位机与 OTDR 模块建立 5000 通信端口的 TCP 连接之后，如果 1min 之内没有数据交 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;换，则 OTDR 模块自动断开连接并复位；当上位机与 OTDR 模块之间未建立 5000 端口的 TCP 连接 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;前，则每 1h 自动复位一次，此时间称为空闲状态下的定时复位周期。上位机可以使用该命令来 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;设置此复位周期。&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;以分钟为单位的复位周期，最小 1min，最大 &lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;CIDFont&apos;; font-size:10.45pt; color:#000000;&quot;&gt;0x2222222min&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>UART</source>
        <translation>UART</translation>
    </message>
    <message>
        <source>设置/查询IP信息</source>
        <translation>设置/查询IP信息</translation>
    </message>
    <message>
        <source>设置/查询VLAN</source>
        <translation>设置/查询VLAN</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;37a&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;37a&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>IP复位</source>
        <translation>IP复位</translation>
    </message>
    <message>
        <source>系统复位</source>
        <translation>系统复位</translation>
    </message>
    <message>
        <source>获取模块版本号</source>
        <translation>获取模块版本号</translation>
    </message>
    <message>
        <source>获取apd温度值</source>
        <translation>获取apd温度值</translation>
    </message>
    <message>
        <source>获取cpu温度值</source>
        <translation>获取cpu温度值</translation>
    </message>
    <message>
        <source>获取本模块支持的波长</source>
        <translation>获取本模块支持的波长</translation>
    </message>
    <message>
        <source>获取本模块序列号</source>
        <translation>获取本模块序列号</translation>
    </message>
    <message>
        <source>获取采集板配置信息</source>
        <translation>获取采集板配置信息</translation>
    </message>
    <message>
        <source>设置/保存拼合文件</source>
        <translation>设置/保存拼合文件</translation>
    </message>
    <message>
        <source>设置RS232为内部校准模式</source>
        <translation>设置RS232为内部校准模式</translation>
    </message>
    <message>
        <source>ERROR!</source>
        <translation>错误！</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>标准</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>检测</translation>
    </message>
    <message>
        <source>Not Check</source>
        <translation>不检测</translation>
    </message>
    <message>
        <source>Ave. Num</source>
        <translation>平均次数</translation>
    </message>
    <message>
        <source>Ave. Time</source>
        <translation>平均时间</translation>
    </message>
    <message>
        <source>Ave. mode</source>
        <translation>平均模式</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>平均</translation>
    </message>
    <message>
        <source>RealTime</source>
        <translation>实时</translation>
    </message>
    <message>
        <source>Kestrane - Protocol A</source>
        <translation>Kestrane - 协议A</translation>
    </message>
    <message>
        <source>Kestrane - Protocol A(Circulation mode)</source>
        <translation>Kestrane - 协议A(循环模式)</translation>
    </message>
    <message>
        <source>Kestrane - Protocol B</source>
        <translation>Kestrane - 协议B</translation>
    </message>
    <message>
        <source>Kestrane - Protocol B(Circulation mode)</source>
        <translation>Kestrane - 协议B(循环模式)</translation>
    </message>
    <message>
        <source>Kestrane - Protocol C</source>
        <translation>Kestrane - 协议C</translation>
    </message>
    <message>
        <source>Kestrane - Protocol C(Circulation mode)</source>
        <translation>Kestrane - 协议C(循环模式)</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>Please connect the OTDR module first!</source>
        <translation>请先连接OTDR模块！</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>已连接</translation>
    </message>
    <message>
        <source>Connect
OFF</source>
        <translation>断开
连接</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>已断开</translation>
    </message>
    <message>
        <source>Connect
Module</source>
        <translation>连接
模块</translation>
    </message>
    <message>
        <source>Update error!</source>
        <translation>升级错误！</translation>
    </message>
    <message>
        <source>Please select the communication connection mode with uart &amp; TCP/IP first!</source>
        <translation>请先选择串口与TCP/IP同时连接的通信方式！</translation>
    </message>
    <message>
        <source>Update Failed</source>
        <translation>升级失败</translation>
    </message>
    <message>
        <source>Invalid IP address, netmask or gateway</source>
        <translation>IP地址、子网掩码或网关无效</translation>
    </message>
    <message>
        <source>Please set the parameters first</source>
        <translation>请先设置参数</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Connection abnormal</source>
        <translation>连接异常</translation>
    </message>
    <message>
        <source>Measuring</source>
        <translation>测量中</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>fail to get sor</source>
        <translation>获取SOR文件失败</translation>
    </message>
    <message>
        <source>TCP/IP Settings</source>
        <translation>TCP/IP设置</translation>
    </message>
    <message>
        <source>IP setting is successful,the OTDR module will take effect after restarting!</source>
        <translation>IP设置成功，OTDR模块重启后生效！</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>超时</translation>
    </message>
    <message>
        <source>The module closed the connection.</source>
        <translation>模块关闭了连接。</translation>
    </message>
    <message>
        <source>The module did not answer.</source>
        <translation>模块没有应答。</translation>
    </message>
    <message>
        <source>The module did not answer the heartbeat.</source>
        <translation>模块没有应答心跳。</translation>
    </message>
    <message>
        <source>The port to the module was lost.</source>
        <translation>与模块的端口已断开。</translation>
    </message>
    <message>
        <source>The module&apos;s answer ended after %1 of %2 bytes.</source>
        <translation>模块的应答只收到 %2 字节中的 %1 字节便结束了。</translation>
    </message>
    <message>
        <source>The module&apos;s answer did not end; the link was closed.</source>
        <translation>模块的应答没有结束，程序已关闭连接。</translation>
    </message>
    <message>
        <source>The connection to the module could not be made.</source>
        <translation>无法建立与模块的连接。</translation>
    </message>
    <message>
        <source>The module&apos;s answers could not be read: check the port&apos;s baud rate.</source>
        <translation>无法读取模块的应答：请检查端口的波特率。</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>正在连接...</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>No result file</source>
        <translation>没有结果文件</translation>
    </message>
    <message>
        <source>the module refused the file</source>
        <translation>模块拒绝了文件</translation>
    </message>
    <message>
        <source>the TFTP client could not be started</source>
        <translation>无法启动TFTP客户端</translation>
    </message>
    <message>
        <source>the file could not be read</source>
        <translation>无法读取文件</translation>
    </message>
    <message>
        <source>the file could not be written: %1</source>
        <translation>无法写入文件：%1</translation>
    </message>
    <message>
        <source>A measurement is running.</source>
        <translation>测量正在进行。</translation>
    </message>
    <message>
        <source>The result file is on its way.</source>
        <translation>结果文件正在传输。</translation>
    </message>
    <message>
        <source>The firmware is being sent to the module.</source>
        <translation>正在向模块发送固件。</translation>
    </message>
    <message>
        <source>A circulation run waits for its next measurement.</source>
        <translation>循环测量正在等待下一次测量。</translation>
    </message>
    <message>
        <source>The last measurement has not been saved.</source>
        <translation>上一次测量的结果尚未保存。</translation>
    </message>
    <message>
        <source>Close Kestrane</source>
        <translation>关闭 Kestrane</translation>
    </message>
    <message>
        <source>Close the program all the same?</source>
        <translation>仍然关闭程序吗？</translation>
    </message>
    <message>
        <source>no answer from the module&apos;s TFTP server</source>
        <translation>模块的TFTP服务器没有应答</translation>
    </message>
    <message>
        <source>The module simulator serves TFTP on port 69 only when started as root with --tftp-port 69.</source>
        <translation>模块模拟器只有以root身份并带 --tftp-port 69 启动时才在69端口提供TFTP服务。</translation>
    </message>
    <message>
        <source>Fetching the result...</source>
        <translation>正在获取结果...</translation>
    </message>
    <message>
        <source>OTDR module update failed</source>
        <translation>OTDR模块升级失败</translation>
    </message>
    <message>
        <source>Reconnect the OTDR module failed!</source>
        <translation>重新连接OTDR模块失败！</translation>
    </message>
    <message>
        <source>The network address of the OTDR module is not known yet.</source>
        <translation>尚不知道OTDR模块的网络地址。</translation>
    </message>
    <message>
        <source>The OTDR module is not connected.</source>
        <translation>OTDR模块未连接。</translation>
    </message>
    <message>
        <source>Measuring needs TCP/IP: connect with &quot;TCP/IP&quot; or &quot;UART &amp; TCP/IP&quot;.</source>
        <translation>测量需要TCP/IP：请使用&quot;TCP/IP&quot;或&quot;UART &amp; TCP/IP&quot;连接。</translation>
    </message>
    <message>
        <source>The module still reports version %1.</source>
        <translation>模块仍报告版本 %1。</translation>
    </message>
    <message>
        <source>The OTDR module took the new IP address %1</source>
        <translation>OTDR模块已采用新的IP地址 %1</translation>
    </message>
    <message>
        <source>OTDR module updated to version %1</source>
        <translation>OTDR模块已升级到版本 %1</translation>
    </message>
    <message>
        <source>The OTDR module took the update file and is restarting with it</source>
        <translation>OTDR模块已收到升级文件，正在以新固件重启</translation>
    </message>
    <message>
        <source>Do not switch it off; connect again once it has restarted to read its new version.</source>
        <translation>请勿关闭模块电源；待其重启后重新连接，以读取新版本。</translation>
    </message>
    <message>
        <source>The module&apos;s TFTP port 69 must be reachable over UDP from this PC: check its address and any firewall between.</source>
        <translation>模块的TFTP端口69必须能从本机通过UDP访问：请检查模块地址以及两者之间的防火墙。</translation>
    </message>
    <message>
        <source>The module may speak another protocol: choose Protocol &gt; Select protocol. Or it listens at another address or port: press &quot;Connect OFF&quot;, then &quot;Connect Module&quot;, and correct them.</source>
        <translation>模块可能使用另一种协议：请选择“协议 &gt; 选择协议”。或者它在另一个地址或端口上：请按“断开连接”，再按“连接模块”，然后改正地址和端口。</translation>
    </message>
    <message>
        <source>To connect again, press &quot;Connect OFF&quot;, then &quot;Connect Module&quot;, and connect in the dialog.</source>
        <translation>要重新连接，请按“断开连接”，再按“连接模块”，然后在对话框中连接。</translation>
    </message>
    <message>
        <source>Measuring: the module has not answered for %1 s</source>
        <translation>正在测量：模块已有 %1 秒没有应答</translation>
    </message>
</context>
<context>
    <name>TestLines</name>
    <message>
        <source>Del</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>dialog_check</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Check usbmode:</source>
        <translation>查询USB模式：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Select usbmode:</source>
        <translation>选择USB模式：</translation>
    </message>
    <message>
        <source>usbmode TMC</source>
        <translation>TMC模式</translation>
    </message>
    <message>
        <source>usbmode COM</source>
        <translation>COM模式</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
</context>
</TS>
